#pragma once
// The game's door to ads and play events: its placements, the level pair sent with them and the
// master switch isShowAds. One instance, published in `instance`; it outlives scene changes. The game
// reaches it through mk::GameAds (connected at launch by src/scenes).
#include <functional>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/SingleInstance.h"
#include "platform/services/GameAds.h"
#include "sdk/core/ILogger.h"
#include "sdk/core/TarvikSdk.h"

namespace Tarvik {

class AdsController : public mk::Component, public mk::GameAds {
  public:
    static mk::SingleInstance<AdsController> instance;
    // The selected level (selectedLevelID, selectedLevelName) of the game's GameManager, read at
    // each placement call. The game layer sets it; unset means no level is known.
    static std::function<std::pair<int, std::string>()> SelectedLevel;

    bool isShowAds = true;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void showAdsInterCapping() override;
    void showAdsInterFinishStage() override;
    void showAdsInterEnding() override;
    void showBannerBottom() override;
    void hideBanner() override;
    void showReward(std::function<void(bool)> onReward, const std::string& placement,
                    const KeyValues& parameters) override;
    void showLogPlay(GameLoggerLevelPlayState state, const KeyValues& keyValues) override;
    void setIsShowAds(bool isShow) override { isShowAds = isShow; }
    bool getIsShowAds() const override { return isShowAds; }

    // {"Level ", "<id + 1>_<name>"}; empty when no level is known.
    static KeyValues LevelPair();
};

} // namespace Tarvik
