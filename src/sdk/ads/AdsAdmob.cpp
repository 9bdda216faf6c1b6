/*
 * Loads and shows one banner, one interstitial and one rewarded ad, and turns their events into
 * the caller's callbacks. The constructor starts the SDK, and its completion handler queues the
 * first loads on the main thread, so Show calls made before then find no ad object. A closed
 * full-screen ad leads, through a short timer, to the caller's callback and then to a fresh load,
 * while a failed load leads to a timed retry. Handlers and timers reach the adapter through weak
 * handles to self_, which expire with it.
 */
#include "sdk/ads/AdsAdmob.h"

#include "platform/engine/RealtimeTimers.h"
#include "platform/services/AttributionService.h"
#include "platform/storage/Log.h"
#include "sdk/core/TarvikConfig.h"

namespace Tarvik {

using mk::NetworkAdSdk;
using mk::RealtimeTimers;

// Binds a member call to the weak handle instead of to this, so a timer that fires after the
// adapter is gone finds nothing to lock and does no work.
std::function<void()> AdsAdmob::later(void (AdsAdmob::*fn)()) {
    std::weak_ptr<AdsAdmob*> weak = self_;
    return [weak, fn] {
        if (auto p = weak.lock()) ((*p)->*fn)();
    };
}

AdsAdmob::AdsAdmob() : self_(std::make_shared<AdsAdmob*>(this)) {
    NetworkAdSdk::setIosAppPauseOnBackground(true);
    std::weak_ptr<AdsAdmob*> weak = self_;
    NetworkAdSdk::initialize([weak](const NetworkAdSdk::InitStatus& s) {
        if (auto p = weak.lock()) (*p)->MobileAds_OnInitComplete(s);
    });
}

// Pending delayed calls hold the adapter weakly and end with it; nothing of the engine is touched
// here, since the adapter may outlive the engine at process exit.
AdsAdmob::~AdsAdmob() {
    if (_interstitialAd) _interstitialAd->destroy();
    if (_rewardedAd) _rewardedAd->destroy();
}

void AdsAdmob::MobileAds_OnInitComplete(const NetworkAdSdk::InitStatus& status) {
    mk::Log::debug(status.text);
    for (const auto& [name, ready] : status.adapters)
        mk::Log::debug("Admob: " + name + (ready ? " is initialized." : " not ready."));
    std::weak_ptr<AdsAdmob*> weak = self_;
    // The loads are passed to the main thread whichever thread reported completion. The handle is
    // locked anew when they run, as the adapter may have been destroyed in the meantime.
    NetworkAdSdk::runOnMainThread([weak] {
        if (auto p = weak.lock()) {
            (*p)->LoadInterstitialAd();
            (*p)->LoadRewardedAd();
            (*p)->LoadBannerAd();
        }
    });
}

// Listeners add up, and each banner load calls them in the order they were added. An empty
// function is dropped here, so the load handler can call the entries without a test.
void AdsAdmob::ConstructBannerLoadedCallback(std::function<void()> onLoaded) {
    if (onLoaded) _onBannerLoaded.push_back(std::move(onLoaded));
}

void AdsAdmob::LoadBannerAd() {
    mk::Log::debug("Admob: Requesting Banner Ad.");
    _banner = std::make_unique<NetworkAdSdk::BannerView>(TarvikConfig::CONFIG.admobBanner, s_bannerPosition);
    _banner->onPaid = [](const NetworkAdSdk::AdValue& v) { LogAdRevenueAdmob(v); };
    std::weak_ptr<AdsAdmob*> weak = self_;
    _banner->onAdLoaded = [weak] {
        // Walks a copy of the list, because a listener may register another one and a push_back
        // could invalidate iteration over the member.
        if (auto p = weak.lock())
            for (auto& l : std::vector((*p)->_onBannerLoaded))
                l();
    };
    _banner->loadAd({});
    // A new banner stays off screen until ShowBanner is called.
    _banner->hide();
}

void AdsAdmob::LoadInterstitialAd() {
    mk::Log::debug("Admob: Requesting Interstitial Ad.");
    if (_interstitialAd) _interstitialAd->destroy();
    _interstitialAd = NetworkAdSdk::createInterstitial(TarvikConfig::CONFIG.admobInterstitial);
    std::weak_ptr<AdsAdmob*> weak = self_;
    auto& ad = *_interstitialAd;
    ad.onAdLoaded = [weak](const std::string& text) {
        mk::Log::debug("Admob: Interstitial loaded " + text);
        if (auto p = weak.lock()) {
            (*p)->_interstitalLoadAttemp = 0;
            // A retry still waiting would run LoadInterstitialAd again, which destroys the ad that
            // has just loaded.
            RealtimeTimers::cancel((*p)->_interstitalTween);
        }
    };
    ad.onAdFailedToLoad = [weak](const std::string& error) {
        mk::Log::debug("Admob: Interstitial failed to load " + error);
        auto p = weak.lock();
        if (!p) return;
        AdsAdmob& self = **p;
        // Counts failures since the last successful load: failures 1 to 17 each schedule a retry 5
        // seconds later, and the 18th returns here without one.
        if (++self._interstitalLoadAttemp > s_reloadMaxAttemp) return;
        RealtimeTimers::cancel(self._interstitalTween);
        self._interstitalTween =
            RealtimeTimers::after(s_reloadInterval, self.later(&AdsAdmob::LoadInterstitialAd));
    };
    ad.onAdClosed = [weak] {
        auto p = weak.lock();
        if (!p) return;
        AdsAdmob& self = **p;
        // Leaves at most one close callback waiting for this ad kind.
        RealtimeTimers::cancel(self._callBackDelayTweenInterstitial);
        self._callBackDelayTweenInterstitial = RealtimeTimers::after(s_callbackDelay, [weak] {
            auto q = weak.lock();
            if (!q) return;
            if ((*q)->_onInterstitialClosed) (*q)->_onInterstitialClosed();
            if ((q = weak.lock())) (*q)->LoadInterstitialAd();
        });
    };
    ad.onAdFailedToShow = [weak](const std::string& error) {
        mk::Log::debug("Admob: Interstitial failed to show " + error);
        if (auto p = weak.lock(); p && (*p)->_onInterstitialClosed) (*p)->_onInterstitialClosed();
    };
    ad.onPaid = [](const NetworkAdSdk::AdValue& v) { LogAdRevenueAdmob(v); };
    // Loading begins only after the handlers are set, so no early event is missed.
    ad.loadAd({});
}

void AdsAdmob::LoadRewardedAd() {
    mk::Log::debug("Admob: Requesting Rewarded Ad.");
    if (_rewardedAd) _rewardedAd->destroy(); // the old ad is released, not left behind
    _rewardedAd = NetworkAdSdk::createRewarded(TarvikConfig::CONFIG.admobRewarded);
    std::weak_ptr<AdsAdmob*> weak = self_;
    auto& ad = *_rewardedAd;
    ad.onAdClosed = [weak] {
        auto p = weak.lock();
        if (!p) return;
        AdsAdmob& self = **p;
        RealtimeTimers::cancel(self._callBackDelayTweenRewarded);
        self._callBackDelayTweenRewarded = RealtimeTimers::after(s_callbackDelay, [weak] {
            auto q = weak.lock();
            if (!q) return;
            // The flag is read when the timer fires, not when the ad closes, so a reward event
            // that arrives within the 0.1 seconds after closing still counts.
            if ((*q)->_onRewardedClosed) (*q)->_onRewardedClosed((*q)->_rewarded);
            if ((q = weak.lock())) (*q)->LoadRewardedAd();
        });
    };
    ad.onAdFailedToShow = [weak](const std::string& error) {
        mk::Log::debug("Admob: Rewarded failed to show: " + error);
        if (auto p = weak.lock(); p && (*p)->_onRewardedClosed) (*p)->_onRewardedClosed(false);
    };
    ad.onAdLoaded = [weak](const std::string& text) {
        mk::Log::debug("Admob: Rewarded loaded " + text);
        if (auto p = weak.lock()) {
            (*p)->_rewardedLoadAttemp = 0;
            RealtimeTimers::cancel((*p)->_rewardedTween);
        }
    };
    ad.onAdFailedToLoad = [weak](const std::string& error) {
        mk::Log::debug("Admob: Rewarded failed to load " + error);
        auto p = weak.lock();
        if (!p) return;
        AdsAdmob& self = **p;
        if (++self._rewardedLoadAttemp > s_reloadMaxAttemp) return;
        RealtimeTimers::cancel(self._rewardedTween);
        self._rewardedTween = RealtimeTimers::after(s_reloadInterval, self.later(&AdsAdmob::LoadRewardedAd));
    };
    ad.onUserEarnedReward = [weak](const std::string& reward) {
        mk::Log::debug("Admob: User earned reward " + reward);
        if (auto p = weak.lock()) (*p)->_rewarded = true;
    };
    ad.onPaid = [](const NetworkAdSdk::AdValue& v) { LogAdRevenueAdmob(v); };
    ad.loadAd({});
}

void AdsAdmob::ShowInterstitial(std::function<void()> onClosed) {
    _onInterstitialClosed = std::move(onClosed);
    // The caller is answered here only when no ad object exists; otherwise the answer comes from
    // the ad's close or failed-to-show event.
    if (_interstitialAd)
        _interstitialAd->show();
    else if (_onInterstitialClosed)
        _onInterstitialClosed();
}

void AdsAdmob::ShowRewarded(std::function<void(bool)> onReward) {
    _onRewardedClosed = std::move(onReward);
    // Clears the result of the previous ad, so a video closed early is not reported as rewarded.
    _rewarded = false;
    if (_rewardedAd)
        _rewardedAd->show();
    else if (_onRewardedClosed)
        _onRewardedClosed(false);
}

void AdsAdmob::SetBannerPosition(AdsBannerPosition position) {
    // The conversion goes by number, so AdsBannerPosition and the SDK's AdPosition must give the
    // same number to the same place; Center, for example, is passed as 6.
    if (_banner) _banner->setPosition(static_cast<NetworkAdSdk::AdPosition>(static_cast<int>(position)));
}
void AdsAdmob::ShowBanner() {
    if (_banner) _banner->show();
}
void AdsAdmob::HideBanner() {
    if (_banner) _banner->hide();
}
bool AdsAdmob::IsRewardedReady() {
    return _rewardedAd && _rewardedAd->isLoaded();
}
bool AdsAdmob::IsInterstitialReady() {
    return _interstitialAd && _interstitialAd->isLoaded();
}
std::pair<float, float> AdsAdmob::GetBannerSize() {
    // No banner exists until initialization completes, and the size is zero till then.
    if (!_banner) return {0, 0};
    return {_banner->widthInPixels(), _banner->heightInPixels()};
}

void AdsAdmob::LogAdRevenueAdmob(const NetworkAdSdk::AdValue& value) {
    mk::AttributionService::AdRevenue r;
    r.source = "admob_sdk";
    // Revenue arrives in millionths of a currency unit, so 2500 becomes 0.0025.
    r.revenue = double(value.valueMicros) / 1000000.0;
    r.currency = value.currencyCode;
    mk::AttributionService::trackAdRevenue(r);
}

} // namespace Tarvik
