#pragma once
// The game's door to ads and play events: its placements, the level pair sent with them and the
// master switch isShowAds. One instance, published in `instance`; it outlives scene changes.
#include <functional>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/SingleInstance.h"
#include "sdk/core/ILogger.h"
#include "sdk/core/TarvikSdk.h"

namespace Tarvik {

class AdsController : public mk::Component {
  public:
    static mk::SingleInstance<AdsController> instance;
    // The selected level (selectedLevelID, selectedLevelName) of the game's GameManager, read at
    // each placement call. The game layer sets it; unset means no level is known.
    static std::function<std::pair<int, std::string>()> SelectedLevel;

    bool isShowAds = true;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void showAdsInterCapping();
    void showAdsInterFinishStage();
    void showAdsInterEnding();
    void showBannerBottom();
    void hideBanner();
    void showReward(std::function<void(bool)> onReward, const std::string& placement,
                    const KeyValues& parameters);
    void showLogPlay(GameLoggerLevelPlayState state, const KeyValues& keyValues);
    void setIsShowAds(bool isShow) { isShowAds = isShow; }
    bool getIsShowAds() const { return isShowAds; }

    // {"Level ", "<id + 1>_<name>"}; empty when no level is known.
    static KeyValues LevelPair();
};

} // namespace Tarvik
