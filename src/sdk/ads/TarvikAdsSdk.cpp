/*
 * Decides whether a requested ad may show before the adapter is told to show it. The gates run in
 * a fixed order, and for interstitial and rewarded requests the first one that decides supplies
 * the recorded result. Interstitial, rewarded and app-open ads share s_lastTimeShowInter: a show
 * sets it and the close callback sets it again, so one full-screen ad delays the next interstitial
 * or app-open ad. InitAds or SetAdapter has to run first, because without an adapter no ad counts
 * as ready.
 */
#include "sdk/ads/TarvikAdsSdk.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"
#include "platform/services/OutsideEvents.h"
#include "platform/storage/Log.h"
#include "sdk/ads/AdsMax.h"
#include "sdk/ads/TarvikAppOpenManager.h"
#include "sdk/core/AppUtils.h"
#include "sdk/core/RemoteConfig.h"
#include "sdk/core/TarvikConfig.h"
#include "sdk/core/TarvikSdk.h"

namespace Tarvik {

std::unique_ptr<IAdsManager> TarvikAdsSdk::s_adsManager;
// Far enough in the past that a fresh launch is not held back by the 30-second app-open gap: at 5
// s of real time the gap already reads 1005 s.
double TarvikAdsSdk::s_lastTimeShowInter = -1000;
bool TarvikAdsSdk::_isRemoveAds = false;

namespace {
double now() {
    mk::Engine* e = mk::Engine::currentOrNull();
    return e ? e->realtimeSinceStartup() : 0.0;
}

// What the facade decided about a request, for the driver's `events`.
void request(const char* kind, const std::string& placement, const char* result) {
    mk::OutsideEvents::record({{"kind", kind}, {"placement", placement}, {"result", result}});
}

// App-open refusals log this same line, so its wording alone does not tell which kind of ad was
// held back.
void gapLine(double sinceLast) {
    mk::Log::debug("Interstitial not show: Time diff to last interstitial show time is not enough " +
                   mk::TextFormat::floatText(static_cast<float>(sinceLast)) + "s");
}
} // namespace

double TarvikAdsSdk::ElapsedSinceFirstOpen() {
    // The first-open time is a stored value: any 64-bit number. The difference is clamped instead of
    // overflowing (a time in the future counts as just now).
    int64_t elapsed = 0;
    // The builtin returns true on overflow. With a present-day clock only a hugely negative
    // first-open time gets there, and it counts as the longest possible wait, so the start delays
    // pass.
    if (__builtin_sub_overflow(AppUtils::CurrentTimeSeconds(), TarvikSdk::timeFirstOpen, &elapsed))
        elapsed = TarvikSdk::timeFirstOpen < 0 ? std::numeric_limits<int64_t>::max() : 0;
    return double(std::max<int64_t>(0, elapsed));
}

// Uses the engine without the null check that now() makes, so an engine must already exist. The
// scene object is what later turns a return to the foreground into an app-open request.
void TarvikAdsSdk::InitAds() {
    s_adsManager = std::make_unique<AdsMax>();
    mk::Engine& e = mk::Engine::current();
    mk::SceneObject* node = e.createObject("TarvikAppOpen");
    node->addComponent<TarvikAppOpenManager>();
}

// Both limits let the exact value through: with a start delay of 60, an elapsed time of 59 is
// refused and 60 passes. The required gap itself depends on the elapsed time.
bool TarvikAdsSdk::IsInterstitialOKToShow() {
    auto rc = RemoteConfig::CONFIG();
    double elapsed = ElapsedSinceFirstOpen();
    if (double(rc->GetTimeStartToShowInterstitial()) > elapsed) return false;
    double since = now() - s_lastTimeShowInter;
    if (since < double(rc->GetTimeBetweenShowInterstitial(elapsed))) {
        gapLine(since);
        return false;
    }
    return true;
}

// True means the caller may go on as if the ad ran, which includes the free-ads case where nothing
// is shown. The cap is tested before readiness, so a recorded "not_ready" means the timing had
// allowed the ad.
bool TarvikAdsSdk::ShowInterstitial(const std::string& placement, const KeyValues& parameters) {
    if (TarvikConfig::CONFIG.freeAds) {
        request("interstitial", placement, "free");
        return true;
    }
    if (_isRemoveAds) {
        request("interstitial", placement, "removed");
        return false;
    }
    if (!IsInterstitialOKToShow()) {
        request("interstitial", placement, "capped");
        return false;
    }
    if (!s_adsManager || !s_adsManager->IsInterstitialReady()) {
        request("interstitial", placement, "not_ready");
        return false;
    }
    request("interstitial", placement, "shown");
    TarvikSdk::LogAds(GameLoggerAdsType::INTERSTITIAL, GameLoggerAdsState::SHOW, placement, parameters);
    // Stamped at the show and again at the close, so the gap runs from the end of the ad: shown at
    // 100, closed at 130, a 60-second gap allows the next one at 190.
    s_lastTimeShowInter = now();
    s_adsManager->ShowInterstitial([] { s_lastTimeShowInter = now(); });
    return true;
}

bool TarvikAdsSdk::IsInterstitialReady() {
    return s_adsManager && s_adsManager->IsInterstitialReady();
}
bool TarvikAdsSdk::IsRewardedReady() {
    return s_adsManager && s_adsManager->IsRewardedReady();
}

// Neither the remove-ads flag nor the interstitial cap applies here. The early exits answer
// onReward before returning, with true for free ads and false when no video is ready; otherwise
// the answer comes from the adapter's callback.
void TarvikAdsSdk::ShowRewarded(std::function<void(bool)> onReward, const std::string& placement,
                                const KeyValues& parameters) {
    if (TarvikConfig::CONFIG.freeAds) {
        request("rewarded", placement, "free");
        if (onReward) onReward(true);
        return;
    }
    if (!s_adsManager || !s_adsManager->IsRewardedReady()) {
        request("rewarded", placement, "not_ready");
        if (onReward) onReward(false);
        return;
    }
    request("rewarded", placement, "shown");
    TarvikSdk::LogAds(GameLoggerAdsType::REWARDED, GameLoggerAdsState::SHOW, placement, parameters);
    s_lastTimeShowInter = now();
    // The callback can outlive this call, so it holds its own copies of the placement and
    // parameters.
    s_adsManager->ShowRewarded([onReward = std::move(onReward), placement, parameters](bool success) {
        request("rewarded", placement, success ? "rewarded" : "not_rewarded");
        TarvikSdk::LogAds(GameLoggerAdsType::REWARDED,
                          success ? GameLoggerAdsState::COMPLETE : GameLoggerAdsState::FAIL, placement,
                          parameters);
        if (onReward) onReward(success);
        // Set after onReward returns, so an interstitial requested inside onReward is still
        // measured from the moment the video was shown.
        s_lastTimeShowInter = now();
    });
}

void TarvikAdsSdk::ShowAppOpen(std::function<void()> actionComplete) {
    auto rc = RemoteConfig::CONFIG();
    if (double(rc->GetTimeStartToShowAppOpen()) > ElapsedSinceFirstOpen()) {
        if (actionComplete) actionComplete();
        return;
    }
    double since = now() - s_lastTimeShowInter;
    // Interstitial and rewarded ads count too: one closed 10 s ago blocks this request, one closed
    // 30 s ago does not. actionComplete still runs on refusal, so the caller can continue.
    if (since < 30.0) {
        gapLine(since);
        request("app_open", "", "capped");
        if (actionComplete) actionComplete();
        return;
    }
    s_lastTimeShowInter = now();
    if (!s_adsManager) return;
    request("app_open", "", "requested");
    s_adsManager->ShowAppOpen([actionComplete = std::move(actionComplete)] {
        if (actionComplete) actionComplete();
        s_lastTimeShowInter = now();
    });
}

bool TarvikAdsSdk::IsBannerOKToShow() {
    if (_isRemoveAds) return false;
    return !(double(RemoteConfig::CONFIG()->GetTimeStartToShowBanner()) > ElapsedSinceFirstOpen());
}

void TarvikAdsSdk::ShowBanner(AdsBannerPosition position) {
    if (TarvikConfig::CONFIG.freeAds || !IsBannerOKToShow() || !s_adsManager) return;
    // The position goes first so that the banner does not appear at its previous place and then
    // move.
    s_adsManager->SetBannerPosition(position);
    s_adsManager->ShowBanner();
}

void TarvikAdsSdk::HideBanner() {
    if (s_adsManager) s_adsManager->HideBanner();
}

void TarvikAdsSdk::SetBannerPosition(AdsBannerPosition position) {
    if (s_adsManager) s_adsManager->SetBannerPosition(position);
}

std::pair<float, float> TarvikAdsSdk::GetBannerSize() {
    return s_adsManager ? s_adsManager->GetBannerSize() : std::pair<float, float>{0, 0};
}

// TarvikSdk::timeFirstOpen is not touched, so the start delays keep counting from the same first
// launch.
void TarvikAdsSdk::Reset() {
    s_adsManager.reset();
    s_lastTimeShowInter = -1000;
    _isRemoveAds = false;
}

} // namespace Tarvik
