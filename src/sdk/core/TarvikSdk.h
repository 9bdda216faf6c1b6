#pragma once
// The SDK's entry: service start-up from the splash scene, the first-open time and play counter
// kept in the preferences, and the play and ad events ("log_play", "log_ads") with their 3-second
// throttles on the real-time clock.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/services/GameAds.h"
#include "sdk/core/ILogger.h"

namespace Tarvik {

using mk::GameLoggerLevelPlayState; // shared with the game (platform/services/GameAds.h)
enum class GameLoggerAdsType { INTERSTITIAL = 0, REWARDED = 1, REWARDED_INTER = 2, OPEN_ADS = 3 };
enum class GameLoggerAdsState { SHOW = 0, COMPLETE = 1, FAIL = 2 };

class TarvikSdk {
  public:
    static int64_t timeFirstOpen;
    static bool isInitialized;
    static int32_t abTestId;
    static int32_t countPlay;
    static double lastTimeLogAds;
    static double lastTimeLogPlay;

    // The session client (built in its own layer) plugs in here: start-up calls SessionInit where
    // the session client starts (a throw is logged and start-up goes on); UpdateUserInfo forwards to
    // SessionUpdateProperty. Unset hooks mean no session client.
    static std::function<void()> SessionInit;
    static std::function<void(const KeyValues&)> SessionUpdateProperty;

    static void RuntimeInit();
    static void LogPlay(GameLoggerLevelPlayState state, const KeyValues& keyValues);
    static void LogAds(GameLoggerAdsType adsType, GameLoggerAdsState state, const std::string& placement,
                       const KeyValues& keyValues);
    static void LogIAP(double localizedPrice, const std::string& isoCurrencyCode);
    static void UpdateUserInfo(const KeyValues& keyValues);
    static void SetAbTestId(int32_t abTestId);

    static std::string StateText(GameLoggerLevelPlayState state);
    static std::string TypeText(GameLoggerAdsType type);
    static std::string StateText(GameLoggerAdsState state);

    // Preference keys.
    static constexpr const char* kPrefTimeFirstOpen = "pref_time_first_open";
    static constexpr const char* kPrefCountPlay = "pref_count_play";

    // Back to the state of a fresh launch (tests).
    static void Reset();
};

} // namespace Tarvik
