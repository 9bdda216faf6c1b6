/*
 * Keeps the one full-screen ad that can be up at a time and closes it by timer, by tap or by call.
 * show() fills a shared record and starts the timer; the three ways of closing meet in finish(),
 * which empties the record and tells the opener whether the ad was watched. In close-by-tap mode
 * the timer only marks the ad as ended and leaves the closing to tapClose().
 */
#include "platform/services/SimulatedAd.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/RealtimeTimers.h"
#include "platform/services/OutsideEvents.h"

namespace mk {
namespace {
struct Showing {
    bool on = false;
    std::string kind, unit;
    double until = 0, seconds = 0;
    bool ended = false;
    uint64_t timer = 0;
    std::function<void(bool)> onClosed;
};
Showing& showingAd() {
    static Showing s;
    return s;
}
bool& closeByTap() {
    static bool on = false;
    return on;
}

void finish(bool watched) {
    Showing& s = showingAd();
    if (!s.on) return;
    RealtimeTimers::cancel(s.timer);
    auto cb = std::move(s.onClosed);
    std::string kind = s.kind, unit = s.unit;
    // The record is emptied before the callback runs, so the callback can open the next ad. The
    // callback, kind and unit are taken out first because this line wipes them.
    s = Showing{};
    OutsideEvents::record({{"kind", kind}, {"placement", ""}, {"unit", unit}, {"result", "closed"}});
    if (cb) Engine::guard("SimulatedAd.closed", [&] { cb(watched); });
}
} // namespace

bool SimulatedAd::show(const std::string& kind, const std::string& unit, double seconds,
                       std::function<void(bool)> onClosed) {
    Showing& s = showingAd();
    if (s.on) return false;
    seconds = std::max(0.0, seconds);
    s.on = true;
    s.kind = kind;
    s.unit = unit;
    s.seconds = seconds;
    s.until = Engine::current().realtimeSinceStartup() + seconds;
    s.onClosed = std::move(onClosed);
    OutsideEvents::record({{"kind", kind}, {"placement", ""}, {"unit", unit}, {"result", "show"}});
    s.timer = RealtimeTimers::after(seconds, [] {
        // The mode is read when the time runs out, so switching it while an ad is up still counts.
        if (!closeByTap()) {
            finish(true);
            return;
        }
        showingAd().ended = true;
        showingAd().timer = 0;
    });
    return true;
}

SimulatedAd::View SimulatedAd::current() {
    const Showing& s = showingAd();
    View v;
    if (!s.on) return v;
    v.showing = true;
    v.kind = s.kind;
    v.unit = s.unit;
    v.seconds = s.seconds;
    // An ad of 5 seconds opened at 20 has until at 25, so at 22 it has 3 left.
    if (Engine* e = Engine::currentOrNull())
        v.secondsLeft = std::max(0.0, s.until - e->realtimeSinceStartup());
    if (s.ended) v.secondsLeft = 0;
    v.closable = s.ended;
    return v;
}

bool SimulatedAd::showing() {
    return showingAd().on;
}

void SimulatedAd::close() {
    finish(false);
}

void SimulatedAd::setCloseByTap(bool on) {
    closeByTap() = on;
}

bool SimulatedAd::tapClose() {
    if (!showingAd().on || !showingAd().ended) return false;
    finish(true);
    return true;
}

void SimulatedAd::reset() {
    showingAd() = Showing{};
}

} // namespace mk
