/*
 * Plays the part of an ad SDK with timers, settings and a simulated ad. The public calls pick one
 * of four notification sets in a shared state, and the helpers take the pointer to that set as the
 * ad's kind. A load waits on a timer, then marks its kind and unit as ready or reports no fill. A
 * full-screen show uses up that mark and reports displayed and paid, then hidden, with a reward
 * before it where one is due. The SDK key must be set before initialising, and a reset voids what
 * is still waiting.
 */
#include "platform/services/MediationAdSdk.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/RealtimeTimers.h"
#include "platform/services/OutsideEvents.h"
#include "platform/services/SimulatedAd.h"
#include "platform/storage/Log.h"
#include "platform/storage/Settings.h"

namespace mk {
namespace {

struct State {
    MediationAdSdk::Notifications inter, reward, banner, appOpen;
    Signal<> initialized{MediationAdSdk::kLabel};
    std::string sdkKey;
    std::set<std::string> ready;            // "kind/unit" with a loaded ad
    std::map<std::string, size_t> scripted; // kind -> scripted outcomes used
    std::map<std::string, bool> bannerShown;
    uint64_t generation = 1; // a reset makes pending deliveries void
};
State& st() {
    static State s;
    return s;
}

// The kind is told by address, so n must point into the shared state. An address that matches none
// of the three tested here counts as the banner.
const char* kindName(const MediationAdSdk::Notifications* n) {
    State& s = st();
    if (n == &s.inter) return "interstitial";
    if (n == &s.reward) return "rewarded";
    if (n == &s.appOpen) return "app_open";
    return "banner";
}
// Settings spell one kind "appOpen" where recorded events and ready keys say "app_open", so this
// name and kindName can't be swapped.
const char* settingKind(const MediationAdSdk::Notifications* n) {
    State& s = st();
    if (n == &s.inter) return "interstitial";
    if (n == &s.reward) return "rewarded";
    if (n == &s.appOpen) return "appOpen";
    return "banner";
}
const char* formatName(const MediationAdSdk::Notifications* n) {
    State& s = st();
    if (n == &s.inter) return "INTER";
    if (n == &s.reward) return "REWARDED";
    if (n == &s.appOpen) return "APPOPEN";
    return "BANNER";
}

void record(const MediationAdSdk::Notifications* n, const std::string& unit, const std::string& result) {
    OutsideEvents::record({{"kind", kindName(n)}, {"placement", ""}, {"unit", unit}, {"result", result}});
}

MediationAdSdk::AdInfo info(const MediationAdSdk::Notifications* n, const std::string& unit) {
    MediationAdSdk::AdInfo i;
    i.adUnitIdentifier = unit;
    i.networkName = "Simulator";
    i.adFormat = formatName(n);
    i.revenue = Settings::current().get<double>("ads.simulator.revenue", 0.0015);
    return i;
}

// Whether the next load of this kind gets an ad: scripted outcomes first, then the fill setting.
bool nextLoadFills(const MediationAdSdk::Notifications* n) {
    auto& settings = Settings::current();
    std::string key = std::string("ads.simulator.") + settingKind(n) + ".loads";
    auto script = settings.get<nlohmann::json>(key, nlohmann::json::array());
    // The counter is held by reference so that used++ lasts between loads. With ["fail", "fill"]
    // the first load fails, the second fills, and the third finds used at 2 and falls through to
    // the fill setting. An entry that is neither word is still used up, and counts as a fill after
    // the error is logged.
    size_t& used = st().scripted[settingKind(n)];
    if (script.is_array() && used < script.size()) {
        const auto& o = script[used++];
        if (o.is_string() && (o == "fail" || o == "fill")) return o == "fill";
        Log::error("MediationAdSdk: setting \"" + key + "\" holds " + o.dump() +
                   "; outcomes are \"fill\" or \"fail\", taking \"fill\"");
        return true;
    }
    return settings.get<bool>("ads.simulator.fill", true);
}

// The timer itself is not cancelled by a reset; it fires and finds that its generation has passed.
// A call made in generation 1 does nothing if reset() has moved the counter to 2 by then. Delayed
// work in this SDK should go through here to get that check.
template <class F> void later(double seconds, F fn) {
    uint64_t gen = st().generation;
    RealtimeTimers::after(seconds, [gen, fn = std::move(fn)]() mutable {
        if (gen == st().generation) fn();
    });
}

template <class S, class... A> void notify(const S& signal, A&&... args) {
    signal.emit(args...);
}

double loadTime() {
    // A negative setting counts as no delay, so -2 gives 0.
    return std::max(0.0, Settings::current().get<double>("ads.simulator.loadTime", 1.0));
}

void load(MediationAdSdk::Notifications* n, const std::string& unit) {
    record(n, unit, "load");
    later(loadTime(), [n, unit] {
        // The outcome is drawn when the load finishes, not when it is asked for, so the settings
        // and the script position at that later moment decide it.
        if (nextLoadFills(n)) {
            // The mark is set before the notification, so a listener to loaded can already see the
            // ad as ready and show it. Loading the same unit twice still leaves one mark, good for
            // one show.
            st().ready.insert(std::string(kindName(n)) + "/" + unit);
            record(n, unit, "loaded");
            notify(n->loaded, unit, info(n, unit));
        } else {
            record(n, unit, "load_failed");
            notify(n->loadFailed, unit, MediationAdSdk::ErrorInfo{204, "NoFill"});
        }
    });
}

bool isReady(const MediationAdSdk::Notifications* n, const std::string& unit) {
    return st().ready.count(std::string(kindName(n)) + "/" + unit) > 0;
}

void show(MediationAdSdk::Notifications* n, const std::string& unit) {
    auto& settings = Settings::current();
    std::string key = std::string(kindName(n)) + "/" + unit;
    MediationAdSdk::ErrorInfo error;
    // A missing ad is tested first, so it reports AdNotReady even when another ad is on screen or
    // display failures are switched on.
    if (!st().ready.count(key))
        error = {-24, "AdNotReady"};
    else if (settings.get<bool>("ads.simulator.displayFails", false) || SimulatedAd::showing())
        error = {-23, "DisplayFailed"};
    // An empty codeName means that neither check failed, so each error set above needs a name.
    if (!error.codeName.empty()) {
        // A failed display uses up the loaded ad as well; the unit has to be loaded again before
        // another try.
        st().ready.erase(key);
        record(n, unit, "display_failed");
        notify(n->displayFailed, unit, error);
        return;
    }
    st().ready.erase(key);
    uint64_t gen = st().generation;
    double seconds = settings.get<double>("ads.simulator.showSeconds", 5.0);
    SimulatedAd::show(kindName(n), unit, seconds, [n, unit, gen](bool watched) {
        // The close callback is kept by SimulatedAd and does not pass through later(), so it needs
        // its own generation check.
        if (gen != st().generation) return;
        // Only the rewarded set can grant a reward, and it does so before hidden, so a listener
        // knows the result by the time the ad is reported closed. An ad closed early arrives with
        // watched false and sends hidden alone.
        if (n == &st().reward && watched &&
            Settings::current().get<bool>("ads.simulator.rewardGranted", true)) {
            record(n, unit, "reward");
            notify(n->receivedReward, unit, MediationAdSdk::Reward{"coins", 1}, info(n, unit));
        }
        notify(n->hidden, unit, info(n, unit));
    });
    notify(n->displayed, unit, info(n, unit));
    notify(n->revenuePaid, unit, info(n, unit));
}

} // namespace

MediationAdSdk::Notifications& MediationAdSdk::interstitial() {
    return st().inter;
}
MediationAdSdk::Notifications& MediationAdSdk::rewarded() {
    return st().reward;
}
MediationAdSdk::Notifications& MediationAdSdk::banner() {
    return st().banner;
}
MediationAdSdk::Notifications& MediationAdSdk::appOpen() {
    return st().appOpen;
}
Signal<>& MediationAdSdk::initialized() {
    return st().initialized;
}

void MediationAdSdk::setSdkKey(const std::string& key) {
    st().sdkKey = key;
}

void MediationAdSdk::initializeSdk() {
    // The key is checked at the time of the call; setting it afterwards does not start the
    // initialisation, which must then be asked for again.
    if (st().sdkKey.empty()) {
        Log::error("MediationAdSdk: initialise without an SDK key; no ads will load");
        return;
    }
    double delay = std::max(0.0, Settings::current().get<double>("ads.simulator.initDelay", 0.5));
    later(delay, [] { notify(st().initialized); });
}

bool MediationAdSdk::isTablet() {
    return Settings::current().get<bool>("device.tablet", false);
}

void MediationAdSdk::loadInterstitial(const std::string& unit) {
    load(&st().inter, unit);
}
bool MediationAdSdk::isInterstitialReady(const std::string& unit) {
    return isReady(&st().inter, unit);
}
void MediationAdSdk::showInterstitial(const std::string& unit) {
    show(&st().inter, unit);
}
void MediationAdSdk::loadRewardedAd(const std::string& unit) {
    load(&st().reward, unit);
}
bool MediationAdSdk::isRewardedAdReady(const std::string& unit) {
    return isReady(&st().reward, unit);
}
void MediationAdSdk::showRewardedAd(const std::string& unit) {
    show(&st().reward, unit);
}
void MediationAdSdk::loadAppOpenAd(const std::string& unit) {
    load(&st().appOpen, unit);
}
bool MediationAdSdk::isAppOpenAdReady(const std::string& unit) {
    return isReady(&st().appOpen, unit);
}
void MediationAdSdk::showAppOpenAd(const std::string& unit) {
    show(&st().appOpen, unit);
}

void MediationAdSdk::createBanner(const std::string& unit, BannerPosition) {
    // The flag does not wait for the load, so bannerVisible() is true at once and stays so even if
    // the load fails. The position is ignored.
    st().bannerShown[unit] = true; // a created banner shows until hidden
    load(&st().banner, unit);
}

void MediationAdSdk::setBannerBackgroundColor(const std::string&, float, float, float, float) {}

void MediationAdSdk::showBanner(const std::string& unit) {
    st().bannerShown[unit] = true;
    record(&st().banner, unit, "banner_show");
}

void MediationAdSdk::hideBanner(const std::string& unit) {
    st().bannerShown[unit] = false;
    record(&st().banner, unit, "banner_hide");
}

bool MediationAdSdk::bannerVisible(const std::string& unit) {
    // Looks the unit up without operator[], which would add an entry for each unit asked about. An
    // unknown unit counts as not visible.
    auto it = st().bannerShown.find(unit);
    return it != st().bannerShown.end() && it->second;
}

void MediationAdSdk::Notifications::clear() {
    // These five share one signal type and fit in one list; the error and reward signals have
    // other types and are cleared one by one.
    for (AdSignal* s : {&loaded, &displayed, &clicked, &hidden, &revenuePaid})
        s->clear();
    loadFailed.clear();
    displayFailed.clear();
    receivedReward.clear();
}

void MediationAdSdk::reset() {
    State& s = st();
    for (Notifications* n : {&s.inter, &s.reward, &s.banner, &s.appOpen})
        n->clear();
    s.initialized.clear();
    s.sdkKey.clear();
    s.ready.clear();
    s.scripted.clear();
    s.bannerShown.clear();
    // Counts up and must not go back to 1: a delivery from an earlier generation could then match
    // again and reach the new listeners.
    ++s.generation;
}

} // namespace mk
