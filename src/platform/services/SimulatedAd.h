#pragma once
// The full-screen ad of the ad simulator: at most one shows at a time. Its simulated time runs in
// real time (the driver's simulated clock, the steady clock in the window). In the driver it closes by
// itself at the end of that time, or when close() is called (`ads.close`). In the window (closeByTap)
// it stays up at the end like a phone's ad, with its close button now active, until tapClose(); the
// drawing backend reads current() each frame to draw the ad with its countdown and close button.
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
        double seconds = 0; // its whole simulated time
        // Its time has run out: the close button is active (closeByTap only).
        bool closable = false;
    };
    // `onClosed(watchedToEnd)` runs once, on the main thread, when the ad goes away. False (and
    // nothing shown) when another ad is showing.
    static bool show(const std::string& kind, const std::string& unit, double seconds,
                     std::function<void(bool watchedToEnd)> onClosed);
    static View current();
    static bool showing();
    // Closes the showing ad now (not watched to the end); nothing when none shows.
    static void close();
    // The window's mode: an ad whose time has run out waits for tapClose() instead of closing itself.
    static void setCloseByTap(bool on);
    // The close button's tap: closes the ad as watched to the end when its time has run out and
    // answers true; before that the button is not active and nothing happens (false).
    static bool tapClose();
    // Drops the showing ad without callbacks (a fresh launch in tests).
    static void reset();
};

} // namespace mk
