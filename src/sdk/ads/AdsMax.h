#pragma once
// The ad adapter over the mediation ad SDK: starts the SDK, keeps one interstitial and one rewarded
// video loaded (reloading with a growing real-time delay after a failed load), creates the banners
// hidden, shows app-open ads, and reports every paid impression to analytics and attribution.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/MediationAdSdk.h"
#include "sdk/ads/IAdsManager.h"

namespace Tarvik {

class AdsMax : public IAdsManager {
  public:
    AdsMax();
    ~AdsMax() override;

    void ConstructPaidCallback(std::function<void(int64_t, const std::string&)>) override {}
    void ConstructBannerLoadedCallback(std::function<void()> onLoaded) override {
        _onBannerLoaded = std::move(onLoaded);
    }
    void ShowAppOpen(std::function<void()> onClosed) override;
    void ShowInterstitial(std::function<void()> onClosed) override;
    void ShowRewarded(std::function<void(bool)> onRewarded) override;
    void SetBannerPosition(AdsBannerPosition position) override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsRewardedReady() override;
    bool IsInterstitialReady() override;
    std::pair<float, float> GetBannerSize() override;

    // Seconds until the next reload after `attempt` consecutive failures: 2^min(6, attempt).
    static double RetryDelay(int attempt);

    int32_t _interstitialRetryAttempt = 0;
    int32_t _rewardedRetryAttempt = 0;
    std::string _bannerID;
    uint64_t _tweenInterstitial = 0; // pending delayed reload (RealtimeTimers id)
    uint64_t _tweenRewardedVideo = 0;
    bool _rewarded = false;
    bool hasTopBanner = false;
    bool hasBottomBanner = false;

  private:
    using Info = mk::MediationAdSdk::AdInfo;
    using Error = mk::MediationAdSdk::ErrorInfo;
    void OnSdkInitialized();
    void InitializeInterstitial();
    void LoadInterstitial();
    void InitializeRewarded();
    void LoadRewarded();
    void InitializeBanner();
    void InitializeAppOpen();
    void Interstitial_OnAdLoaded(const std::string&, const Info&);
    void Interstitial_OnAdLoadFailed(const std::string&, const Error&);
    void Interstitial_OnAdDisplayFailed(const std::string&, const Error&);
    void Interstitial_OnAdHidden(const std::string&, const Info&);
    void Rewarded_OnAdLoaded(const std::string&, const Info&);
    void Rewarded_OnAdLoadFailed(const std::string&, const Error&);
    void Rewarded_OnAdDisplayFailed(const std::string&, const Error&);
    void Rewarded_OnAdDisplayed(const std::string&, const Info&);
    void Rewarded_OnAdClicked(const std::string&, const Info&);
    void Rewarded_OnAdHidden(const std::string&, const Info&);
    void Rewarded_OnAdReceivedReward(const std::string&, const mk::MediationAdSdk::Reward&, const Info&);
    void Banner_OnAdLoaded(const std::string&, const Info&);
    void Banner_OnAdLoadFailed(const std::string&, const Error&);
    void Banner_OnAdClicked(const std::string&, const Info&);
    void OnAdHiddenEvent(const std::string&, const Info&);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const Info& impression);
    static void LogAdRevenueMax(const Info& impression);

    // Connects fn to a notification of the SDK for this adapter's life.
    template <class... A>
    void listen(mk::Signal<const std::string&, const A&...>& signal,
                void (AdsMax::*fn)(const std::string&, const A&...));

    std::function<void()> _onInterstitialClosed;
    std::function<void(bool)> _onRewardedClosed;
    std::function<void()> _onBannerLoaded;
    std::function<void()> actionAppOpenClose;
    // Pending reloads hold this weakly: a dropped adapter hears nothing more.
    std::shared_ptr<AdsMax*> self_;
    std::vector<mk::Connection> _connections; // released with the adapter
};

} // namespace Tarvik
