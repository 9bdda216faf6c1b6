#pragma once
// The full-screen ad of the ad simulator: at most one shows at a time. It closes by itself after its
// simulated time (real time: the driver's simulated clock, the steady clock in the window) or when
// close() is called (the close button; a tap on it in the window). The drawing backend reads
// current() each frame to draw the ad with its countdown and close button.
// Shows and closes are recorded in OutsideEvents as
//   {"kind":"interstitial"|"rewarded"|"app_open","placement":"","unit":UNIT,"result":"show"|"closed"}.
#include <cstdint>
#include <functional>
#include <string>

namespace mk {

class SimulatedAd {
  public:
    struct View {
        bool showing = false;
        std::string kind;
        std::string unit;
        double secondsLeft = 0;
    };
    // `onClosed(watchedToEnd)` runs once, on the main thread, when the ad goes away. False (and
    // nothing shown) when another ad is showing.
    static bool show(const std::string& kind, const std::string& unit, double seconds,
                     std::function<void(bool watchedToEnd)> onClosed);
    static View current();
    static bool showing();
    // Closes the showing ad now (not watched to the end); nothing when none shows.
    static void close();
    // Drops the showing ad without callbacks (a fresh launch in tests).
    static void reset();
};

} // namespace mk
