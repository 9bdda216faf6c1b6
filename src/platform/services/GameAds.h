#pragma once
// The game's one way to the ads and the play events. The game does not see the SDK: it calls
// GameAds::current(), which the launch connects to the SDK's ads controller (src/scenes). With nothing
// connected, or no controller alive, current() is null and the caller's request is not served.
#include <functional>
#include <string>

#include "platform/services/KeyValues.h"

namespace mk {

enum class GameLoggerLevelPlayState { PLAY = 0, WIN = 1, LOSE = 2 };

class GameAds {
  public:
    virtual ~GameAds() = default;

    // Interstitials: between two steps of a stage (subject to the time cap), when a stage is finished,
    // when a level is left.
    virtual void showAdsInterCapping() = 0;
    virtual void showAdsInterFinishStage() = 0;
    virtual void showAdsInterEnding() = 0;
    // A rewarded video; onReward hears whether the reward was earned (true at once when ads are off).
    virtual void showReward(std::function<void(bool)> onReward, const std::string& placement,
                            const KeyValues& parameters) = 0;
    virtual void showBannerBottom() = 0;
    virtual void hideBanner() = 0;
    // The play event of a level: its state and the key-value list.
    virtual void showLogPlay(GameLoggerLevelPlayState state, const KeyValues& keyValues) = 0;
    // Whether ads show at all.
    virtual bool getIsShowAds() const = 0;
    virtual void setIsShowAds(bool isShow) = 0;

    // The launch connects the implementation here (a function, so it follows the controller's life).
    static void connect(std::function<GameAds*()> source);
    // The connected implementation, or null.
    static GameAds* current();
};

} // namespace mk
