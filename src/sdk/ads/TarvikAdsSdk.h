#pragma once
// The ads facade: the one door to ads. It owns the ad adapter and decides whether an ad may show:
// interstitials are capped by the time since the first launch and since the last full-screen ad,
// banners wait for a start delay, app-open ads have their own start delay and a 30-second gap.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "sdk/ads/AdsBannerPosition.h"
#include "sdk/ads/IAdsManager.h"
#include "sdk/core/ILogger.h"

namespace Tarvik {

class TarvikAdsSdk {
  public:
    static std::unique_ptr<IAdsManager> s_adsManager;
    static double s_lastTimeShowInter;
    static bool _isRemoveAds;

    static void InitAds();
    static void SetRemoveAds(bool removeAds) { _isRemoveAds = removeAds; }
    static bool ShowInterstitial(const std::string& placement, const KeyValues& parameters);
    static bool IsInterstitialOKToShow();
    static bool IsInterstitialReady();
    static bool IsRewardedReady();
    static void ShowRewarded(std::function<void(bool)> onReward, const std::string& placement,
                             const KeyValues& parameters);
    static void ShowAppOpen(std::function<void()> actionComplete = {});
    static void ShowBanner(AdsBannerPosition position);
    static void HideBanner();
    static void SetBannerPosition(AdsBannerPosition position);
    static std::pair<float, float> GetBannerSize();
    static bool IsBannerOKToShow();

    // Whole seconds since the first launch (never negative, should the clock go back).
    static double ElapsedSinceFirstOpen();
    // Uses `adapter` from now on (tests, other adapters).
    static void SetAdapter(std::unique_ptr<IAdsManager> adapter) { s_adsManager = std::move(adapter); }
    // Back to the state of a fresh launch (tests).
    static void Reset();
};

} // namespace Tarvik
