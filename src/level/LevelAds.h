#pragma once
// The level's way into ads and play analytics, filled at launch (scenes/ServiceLinks). Every request
// is recorded in the call journal; one that no ads controller serves is logged as unserved.
#include <functional>
#include <string>
#include <vector>

namespace mk {

struct LevelAds {
    enum class PlayState { PLAY = 0, WIN = 1 };
    // One value of the flat key-value list of an analytics event.
    struct Value {
        std::string text;
        bool isBool = false;
        bool flag = false;
    };

    // Each answers whether something served the request.
    // Interstitial subject to its time cap (between two steps of one stage).
    static std::function<bool()> showAdsInterCapping;
    // Interstitial when a level is left.
    static std::function<bool()> showAdsInterEnding;
    // Interstitial between two stages (when the next-stage panel closes).
    static std::function<bool()> showAdsInterFinishStage;
    // The ads master switch; empty: ads are on.
    static std::function<bool()> isShowAds;
    // Play analytics: state and the key-value list.
    static std::function<bool(PlayState, const std::vector<Value>&)> showLogPlay;

    // What the level calls.
    static void interCapping();
    static void interEnding();
    static void interFinishStage();
    static bool adsShown();
    static void logPlay(PlayState state, const std::vector<Value>& keyValues);
    // Empties the three functions (tests).
    static void reset();
};

} // namespace mk
