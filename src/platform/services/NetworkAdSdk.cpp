/*
 * Imitates an ad network through objects that carry their own callbacks, with timers and settings
 * deciding what happens. A full-screen ad is loaded, then shown, and a successful show uses up the
 * load; a banner loads and flips a visibility flag. The script counters and the generation number
 * are shared by all ads, while the loaded and destroyed flags belong to each one. A callback is
 * looked up when its event happens, so it can be set after loadAd() as long as it is there by
 * then.
 */
#include "platform/services/NetworkAdSdk.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/RealtimeTimers.h"
#include "platform/services/OutsideEvents.h"
#include "platform/services/SimulatedAd.h"
#include "platform/storage/Settings.h"

namespace mk {
namespace {
std::map<std::string, size_t>& scripted() {
    static std::map<std::string, size_t> m;
    return m;
}
uint64_t& generation() {
    static uint64_t g = 1;
    return g;
}

void record(const std::string& kind, const std::string& unit, const std::string& result) {
    OutsideEvents::record({{"kind", kind}, {"placement", ""}, {"unit", unit}, {"result", result}});
}

bool nextLoadFills(const std::string& kind) {
    auto script =
        Settings::current().get<nlohmann::json>("ads.simulator." + kind + ".loads", nlohmann::json::array());
    size_t& used = scripted()[kind];
    // An entry other than "fail" counts as a fill, whatever its type. With ["fail", "fill"] the
    // first load of the kind fails, the second fills and the third follows the fill setting. The
    // counter is per kind, so units of one kind share the script.
    if (script.is_array() && used < script.size()) return script[used++] != "fail";
    return Settings::current().get<bool>("ads.simulator.fill", true);
}

double setting(const char* key, double def) {
    return std::max(0.0, Settings::current().get<double>(key, def));
}

NetworkAdSdk::AdValue paidValue() {
    double usd = Settings::current().get<double>("ads.simulator.revenue", 0.0015);
    // Amounts are in millionths of a dollar: 0.0015 becomes 1500. Rounding matters because a
    // product just below a whole number would lose one unit if it were cut off.
    return {static_cast<int64_t>(std::llround(usd * 1e6)), "USD"};
}
} // namespace

void NetworkAdSdk::setIosAppPauseOnBackground(bool) {}

void NetworkAdSdk::initialize(std::function<void(const InitStatus&)> done) {
    uint64_t gen = generation();
    RealtimeTimers::after(setting("ads.simulator.initDelay", 0.5), [gen, done = std::move(done)] {
        // An empty done is accepted and dropped here, and a reset during the delay silences the
        // call too.
        if (gen != generation() || !done) return;
        InitStatus s;
        s.adapters["Simulator"] = true;
        s.text = "Simulator: ready";
        done(s);
    });
}

void NetworkAdSdk::runOnMainThread(std::function<void()> fn) {
    Engine::current().post(std::move(fn));
}

// visible_ starts true, so a new view counts as visible before anything is loaded or show() is
// called.
NetworkAdSdk::BannerView::BannerView(std::string unit, AdPosition position)
    : unit_(std::move(unit)), position_(position) {}

void NetworkAdSdk::BannerView::loadAd(const AdRequest&) {
    record("banner", unit_, "load");
    std::weak_ptr<bool> alive = alive_;
    uint64_t gen = generation();
    RealtimeTimers::after(setting("ads.simulator.loadTime", 1.0), [this, alive, gen] {
        // The timer holds a plain this, so the alive token must be tested before any member is
        // touched; it expires when the view that owns it goes.
        if (alive.expired() || gen != generation()) return;
        if (!nextLoadFills("banner")) {
            record("banner", unit_, "load_failed");
            return;
        }
        record("banner", unit_, "loaded");
        if (onAdLoaded) onAdLoaded();
    });
}
void NetworkAdSdk::BannerView::show() {
    visible_ = true;
    record("banner", unit_, "banner_show");
}
void NetworkAdSdk::BannerView::hide() {
    visible_ = false;
    record("banner", unit_, "banner_hide");
}
void NetworkAdSdk::BannerView::setPosition(AdPosition position) {
    position_ = position;
}
float NetworkAdSdk::BannerView::widthInPixels() const {
    return static_cast<float>(Engine::current().screenWidth());
}
float NetworkAdSdk::BannerView::heightInPixels() const {
    return 150.0f;
}

NetworkAdSdk::FullScreenAd::FullScreenAd(std::string kind, std::string unit)
    : kind_(std::move(kind)), unit_(std::move(unit)) {}

void NetworkAdSdk::FullScreenAd::loadAd(const AdRequest&) {
    record(kind_, unit_, "load");
    // Needs the ad to be owned by a shared_ptr, as the create functions arrange. Otherwise this
    // pointer is empty and the load result is dropped.
    std::weak_ptr<FullScreenAd> self = weak_from_this();
    uint64_t gen = generation();
    RealtimeTimers::after(setting("ads.simulator.loadTime", 1.0), [self, gen] {
        // The lock keeps the ad alive until the callbacks return, even if one of them drops the
        // owner's last reference.
        auto ad = self.lock();
        if (!ad || ad->destroyed_ || gen != generation()) return;
        if (nextLoadFills(ad->kind_)) {
            ad->loaded_ = true;
            record(ad->kind_, ad->unit_, "loaded");
            if (ad->onAdLoaded) ad->onAdLoaded("LoadAdResponse: Simulator");
        } else {
            record(ad->kind_, ad->unit_, "load_failed");
            if (ad->onAdFailedToLoad) ad->onAdFailedToLoad("LoadAdError: code 3, no fill");
        }
    });
}

void NetworkAdSdk::FullScreenAd::show() {
    // A refused show leaves loaded_ as it was, so an ad blocked by another one on screen can be
    // tried again without a new load. The same flag picks the error text below.
    if (destroyed_ || !loaded_ || Settings::current().get<bool>("ads.simulator.displayFails", false) ||
        SimulatedAd::showing()) {
        record(kind_, unit_, "display_failed");
        if (onAdFailedToShow) onAdFailedToShow(loaded_ ? "AdError: display failed" : "AdError: ad not ready");
        return;
    }
    // Cleared once the show is accepted: a second show() needs a new load.
    loaded_ = false;
    std::weak_ptr<FullScreenAd> self = weak_from_this();
    SimulatedAd::show(kind_, unit_, Settings::current().get<double>("ads.simulator.showSeconds", 5.0),
                      [self](bool watched) {
                          auto ad = self.lock();
                          if (!ad || ad->destroyed_) return;
                          // The reward is reported before the close, so onAdClosed can rely on it
                          // having been heard. Closing early skips the reward but still reports
                          // the close.
                          if (ad->kind_ == "rewarded" && watched &&
                              Settings::current().get<bool>("ads.simulator.rewardGranted", true)) {
                              record(ad->kind_, ad->unit_, "reward");
                              if (ad->onUserEarnedReward) ad->onUserEarnedReward("Reward: coins 1");
                          }
                          if (ad->onAdClosed) ad->onAdClosed();
                      });
    if (onPaid) onPaid(paidValue());
}

// Only sets flags: an ad already on screen is not closed, but its close no longer reaches the
// callbacks. A later show() fails as not ready.
void NetworkAdSdk::FullScreenAd::destroy() {
    destroyed_ = true;
    loaded_ = false;
}

std::shared_ptr<NetworkAdSdk::FullScreenAd> NetworkAdSdk::createInterstitial(const std::string& unit) {
    return std::make_shared<FullScreenAd>("interstitial", unit);
}
std::shared_ptr<NetworkAdSdk::FullScreenAd> NetworkAdSdk::createRewarded(const std::string& unit) {
    // The kind string has work to do: show() compares it with "rewarded" before granting, and it
    // names the script setting "ads.simulator.rewarded.loads".
    return std::make_shared<FullScreenAd>("rewarded", unit);
}

void NetworkAdSdk::reset() {
    scripted().clear();
    // Pending loads and initialisations compare against this number and drop out once it has moved
    // on.
    ++generation();
}

} // namespace mk
