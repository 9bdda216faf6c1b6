/*
 * Runs interstitial, rewarded, banner and app-open ads through the mediation SDK, whose events
 * arrive as signals. The constructor connects the initialization and revenue handlers and starts
 * the SDK; the initialization event then connects the remaining handlers, requests the full-screen
 * ads and creates the banners. Show calls store the caller's callback for a later event to run.
 * Interstitial and rewarded ads are requested again after each dismissal, and after a failed load
 * with a growing delay. An empty banner or app-open id in TarvikConfig::CONFIG turns that unit
 * off.
 */
#include "sdk/ads/AdsMax.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/RealtimeTimers.h"
#include "platform/engine/TextFormat.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/storage/Log.h"
#include "sdk/core/TarvikConfig.h"

namespace Tarvik {

using mk::MediationAdSdk;

// Connects a member function to an SDK signal; the extra argument types are deduced, so one helper
// serves load, error, reward and revenue events. The handler captures plain this, so the
// connection, kept in _connections, must not outlast the adapter.
template <class... A>
void AdsMax::listen(mk::Signal<const std::string&, const A&...>& signal,
                    void (AdsMax::*fn)(const std::string&, const A&...)) {
    _connections.push_back(signal.connect(
        [this, fn](const std::string& unit, const A&... args) { (this->*fn)(unit, args...); }));
}

double AdsMax::RetryDelay(int attempt) {
    // Doubles the wait with each failure and holds it within 1 to 64 seconds: attempt 1 gives 2,
    // attempt 3 gives 8, attempts from 6 up give 64, and zero or less gives 1.
    return std::pow(2.0, std::min(6, std::max(0, attempt)));
}

AdsMax::AdsMax() : self_(std::make_shared<AdsMax*>(this)) {
    const TarvikConfig& c = TarvikConfig::CONFIG;
    hasTopBanner = !c.maxBannerTop.empty();
    hasBottomBanner = !c.maxBannerBottom.empty();
    // Connected before initializeSdk, since the event could otherwise fire with nobody listening.
    _connections.push_back(MediationAdSdk::initialized().connect([this] { OnSdkInitialized(); }));
    listen(MediationAdSdk::interstitial().revenuePaid, &AdsMax::OnAdRevenuePaidEvent);
    listen(MediationAdSdk::rewarded().revenuePaid, &AdsMax::OnAdRevenuePaidEvent);
    listen(MediationAdSdk::banner().revenuePaid, &AdsMax::OnAdRevenuePaidEvent);
    listen(MediationAdSdk::appOpen().revenuePaid, &AdsMax::OnAdRevenuePaidEvent);
    MediationAdSdk::setSdkKey(c.maxSdkKey);
    MediationAdSdk::initializeSdk();
}

// Pending reloads hold the adapter weakly and end with it. (The adapter may be destroyed at process
// exit, after the engine's objects: it touches nothing of the engine here.)
AdsMax::~AdsMax() = default;

void AdsMax::OnSdkInitialized() {
    mk::Log::debug("MAX: Initialized");
    InitializeInterstitial();
    InitializeRewarded();
    InitializeBanner();
    InitializeAppOpen();
}

// ---- interstitial ----

void AdsMax::InitializeInterstitial() {
    auto& n = MediationAdSdk::interstitial();
    listen(n.loaded, &AdsMax::Interstitial_OnAdLoaded);
    listen(n.loadFailed, &AdsMax::Interstitial_OnAdLoadFailed);
    listen(n.displayFailed, &AdsMax::Interstitial_OnAdDisplayFailed);
    listen(n.hidden, &AdsMax::Interstitial_OnAdHidden);
    // The first request goes out after the handlers are connected, so its result cannot be missed.
    LoadInterstitial();
}

void AdsMax::LoadInterstitial() {
    mk::Log::debug("MAX: Interstitial is loading...");
    MediationAdSdk::loadInterstitial(TarvikConfig::CONFIG.maxInterstitial);
}

void AdsMax::Interstitial_OnAdLoaded(const std::string&, const Info&) {
    mk::Log::debug("MAX: Interstitial is loaded");
    // The next failure starts again from the shortest wait.
    _interstitialRetryAttempt = 0;
}

void AdsMax::Interstitial_OnAdLoadFailed(const std::string&, const Error& error) {
    // Counted before the delay is worked out, so the first wait is 2 seconds rather than 1. The
    // number of retries has no limit; only the delay does.
    ++_interstitialRetryAttempt;
    double delay = RetryDelay(_interstitialRetryAttempt);
    mk::Log::debug("MAX: Interstital load failed with error code " + error.codeName + "\nRetrying in " +
                   mk::TextFormat::doubleText(delay) + "s...");
    // Drops the previous timer before its id is overwritten, which leaves at most one reload
    // pending.
    mk::RealtimeTimers::cancel(_tweenInterstitial);
    std::weak_ptr<AdsMax*> weak = self_;
    _tweenInterstitial = mk::RealtimeTimers::after(delay, [weak] {
        if (auto p = weak.lock()) (*p)->LoadInterstitial();
    });
}

void AdsMax::Interstitial_OnAdDisplayFailed(const std::string&, const Error& error) {
    mk::Log::debug("MAX: Interstitial failed to display with error code " + error.codeName);
    LoadInterstitial();
}

void AdsMax::Interstitial_OnAdHidden(const std::string&, const Info&) {
    mk::Log::debug("MAX: Interstitial dismissed");
    if (_onInterstitialClosed) _onInterstitialClosed();
    LoadInterstitial();
}

// ---- rewarded ----

void AdsMax::InitializeRewarded() {
    auto& n = MediationAdSdk::rewarded();
    listen(n.loaded, &AdsMax::Rewarded_OnAdLoaded);
    listen(n.loadFailed, &AdsMax::Rewarded_OnAdLoadFailed);
    listen(n.displayFailed, &AdsMax::Rewarded_OnAdDisplayFailed);
    listen(n.displayed, &AdsMax::Rewarded_OnAdDisplayed);
    listen(n.clicked, &AdsMax::Rewarded_OnAdClicked);
    listen(n.hidden, &AdsMax::Rewarded_OnAdHidden);
    listen(n.receivedReward, &AdsMax::Rewarded_OnAdReceivedReward);
    LoadRewarded();
}

void AdsMax::LoadRewarded() {
    mk::Log::debug("MAX: Rewarded video is loading...");
    MediationAdSdk::loadRewardedAd(TarvikConfig::CONFIG.maxRewarded);
}

void AdsMax::Rewarded_OnAdLoaded(const std::string&, const Info&) {
    mk::Log::debug("MAX: Rewarded Video is loaded");
    _rewardedRetryAttempt = 0;
}

void AdsMax::Rewarded_OnAdLoadFailed(const std::string&, const Error& error) {
    ++_rewardedRetryAttempt;
    double delay = RetryDelay(_rewardedRetryAttempt);
    mk::Log::debug("MAX: Rewarded Video load failed with error code " + error.codeName + "\nRetrying in " +
                   mk::TextFormat::doubleText(delay) + "s...");
    mk::RealtimeTimers::cancel(_tweenRewardedVideo);
    std::weak_ptr<AdsMax*> weak = self_;
    _tweenRewardedVideo = mk::RealtimeTimers::after(delay, [weak] {
        if (auto p = weak.lock()) (*p)->LoadRewarded();
    });
}

void AdsMax::Rewarded_OnAdDisplayFailed(const std::string&, const Error& error) {
    mk::Log::debug("MAX: Rewarded Video failed to display with error code: " + error.codeName);
    // The caller hears of the failure, so a reward request never stays unanswered.
    if (auto cb = std::move(_onRewardedClosed)) {
        // A moved-from std::function has an unspecified value, so the member is emptied
        // explicitly. This comes before the call because cb may start another ShowRewarded, whose
        // new callback must not be erased afterwards.
        _onRewardedClosed = nullptr;
        cb(false);
    }
    LoadRewarded();
}

void AdsMax::Rewarded_OnAdDisplayed(const std::string&, const Info&) {
    mk::Log::debug("MAX: Rewarded Video displayed");
}
void AdsMax::Rewarded_OnAdClicked(const std::string&, const Info&) {
    mk::Log::debug("MAX: Rewarded video clicked");
}

void AdsMax::Rewarded_OnAdReceivedReward(const std::string&, const MediationAdSdk::Reward&, const Info&) {
    mk::Log::debug("Rewarded Video received reward");
    // Only noted here: Rewarded_OnAdHidden passes the flag to the caller, so this event has to
    // come before the hidden one to count.
    _rewarded = true;
}

void AdsMax::Rewarded_OnAdHidden(const std::string&, const Info&) {
    mk::Log::debug("MAX: Rewarded Video dismissed");
    if (_onRewardedClosed) _onRewardedClosed(_rewarded);
    LoadRewarded();
}

// ---- banner ----

void AdsMax::InitializeBanner() {
    auto& n = MediationAdSdk::banner();
    listen(n.loaded, &AdsMax::Banner_OnAdLoaded);
    listen(n.loadFailed, &AdsMax::Banner_OnAdLoadFailed);
    listen(n.clicked, &AdsMax::Banner_OnAdClicked);
    const TarvikConfig& c = TarvikConfig::CONFIG;
    if (hasBottomBanner)
        MediationAdSdk::createBanner(c.maxBannerBottom, MediationAdSdk::BannerPosition::BottomCenter);
    if (hasTopBanner) MediationAdSdk::createBanner(c.maxBannerTop, MediationAdSdk::BannerPosition::TopCenter);
    if (hasBottomBanner) MediationAdSdk::setBannerBackgroundColor(c.maxBannerBottom, 0, 0, 0, 0);
    if (hasTopBanner) MediationAdSdk::setBannerBackgroundColor(c.maxBannerTop, 0, 0, 0, 0);
    // The bottom unit is the initial target of ShowBanner and HideBanner. With only a top unit
    // configured this is empty, and both do nothing until SetBannerPosition selects Top.
    _bannerID = c.maxBannerBottom;
    if (hasBottomBanner) MediationAdSdk::hideBanner(c.maxBannerBottom);
    if (hasTopBanner) MediationAdSdk::hideBanner(c.maxBannerTop);
}

void AdsMax::Banner_OnAdLoaded(const std::string&, const Info&) {
    mk::Log::debug("MAX: Banner loaded");
    // Runs for a load of either banner unit, as the unit id is not looked at, so the listener has
    // to bear repeated calls.
    if (_onBannerLoaded) _onBannerLoaded();
}
void AdsMax::Banner_OnAdLoadFailed(const std::string&, const Error& error) {
    mk::Log::debug("MAX: Banner ad failed to load with error code " + error.codeName);
}
void AdsMax::Banner_OnAdClicked(const std::string&, const Info&) {
    mk::Log::debug("MAX: Banner ad clicked");
}

// ---- app-open ----

void AdsMax::InitializeAppOpen() {
    const std::string& unit = TarvikConfig::CONFIG.maxAppOpen;
    // Without an app-open unit nothing is requested or connected, and ShowAppOpen completes at
    // once.
    if (unit.empty()) return;
    MediationAdSdk::loadAppOpenAd(unit);
    // Connecting after the load request is enough, as an ad can be hidden only once it has been
    // shown.
    listen(MediationAdSdk::appOpen().hidden, &AdsMax::OnAdHiddenEvent);
}

void AdsMax::ShowAppOpen(std::function<void()> onClosed) {
    const std::string& unit = TarvikConfig::CONFIG.maxAppOpen;
    if (unit.empty()) {
        if (onClosed) onClosed();
        return;
    }
    if (!MediationAdSdk::isAppOpenAdReady(unit)) {
        MediationAdSdk::loadAppOpenAd(unit);
        return;
    }
    // Stored before the show call, so that OnAdHiddenEvent finds it however soon the ad is
    // dismissed.
    actionAppOpenClose = std::move(onClosed);
    MediationAdSdk::showAppOpenAd(unit);
}

void AdsMax::OnAdHiddenEvent(const std::string&, const Info&) {
    mk::Log::debug("MAX: AppOpen OnAdHiddenEvent");
    if (actionAppOpenClose) actionAppOpenClose();
}

// ---- shows, banners, readiness ----

void AdsMax::ShowInterstitial(std::function<void()> onClosed) {
    _onInterstitialClosed = std::move(onClosed);
    MediationAdSdk::showInterstitial(TarvikConfig::CONFIG.maxInterstitial);
}

void AdsMax::ShowRewarded(std::function<void(bool)> onRewarded) {
    _onRewardedClosed = std::move(onRewarded);
    // Reset for each show, because a reward left over from the previous video would otherwise be
    // reported again when this one is hidden.
    _rewarded = false;
    MediationAdSdk::showRewardedAd(TarvikConfig::CONFIG.maxRewarded);
}

// Selects the banner unit that later calls act on; it neither moves nor hides a banner. Positions
// other than Top and Bottom leave the selection as it was. A visible banner has to be hidden
// before the switch, since HideBanner reaches only the selected unit.
void AdsMax::SetBannerPosition(AdsBannerPosition position) {
    if (position == AdsBannerPosition::Top)
        _bannerID = TarvikConfig::CONFIG.maxBannerTop;
    else if (position == AdsBannerPosition::Bottom)
        _bannerID = TarvikConfig::CONFIG.maxBannerBottom;
}

void AdsMax::ShowBanner() {
    if (!_bannerID.empty()) MediationAdSdk::showBanner(_bannerID);
}

void AdsMax::HideBanner() {
    if (!_bannerID.empty()) MediationAdSdk::hideBanner(_bannerID);
}

bool AdsMax::IsRewardedReady() {
    return MediationAdSdk::isRewardedAdReady(TarvikConfig::CONFIG.maxRewarded);
}
bool AdsMax::IsInterstitialReady() {
    return MediationAdSdk::isInterstitialReady(TarvikConfig::CONFIG.maxInterstitial);
}

std::pair<float, float> AdsMax::GetBannerSize() {
    // Fixed sizes by device type, not measured from the banner, so the answer does not depend on
    // one having been created.
    return MediationAdSdk::isTablet() ? std::pair<float, float>{728, 90} : std::pair<float, float>{320, 50};
}

// ---- revenue ----

void AdsMax::OnAdRevenuePaidEvent(const std::string&, const Info& impression) {
    // One paid impression goes to two places, to analytics here and to attribution below. The
    // constructor connects this handler to all four formats, and ad_format tells them apart.
    mk::AnalyticsService::logEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                                     {"ad_source", impression.networkName},
                                                     {"ad_unit_name", impression.adUnitIdentifier},
                                                     {"ad_format", impression.adFormat},
                                                     {"value", impression.revenue},
                                                     {"currency", std::string("USD")}});
    LogAdRevenueMax(impression);
}

void AdsMax::LogAdRevenueMax(const Info& impression) {
    mk::AttributionService::AdRevenue r;
    r.source = "applovin_max_sdk";
    // Taken over unscaled, unlike in AdsAdmob, which converts from millionths.
    r.revenue = impression.revenue;
    r.currency = "USD";
    r.network = impression.networkName;
    r.unit = impression.adUnitIdentifier;
    r.placement = impression.placement;
    mk::AttributionService::trackAdRevenue(r);
}

} // namespace Tarvik
