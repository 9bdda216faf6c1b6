#pragma once
// The ad adapter over the direct ad network SDK: banner, interstitial and rewarded video (no
// app-open ads). Close callbacks run 0.1 s of real time after the ad closes; paid events are
// reported to attribution as ad revenue with source "admob_sdk".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/NetworkAdSdk.h"
#include "sdk/ads/IAdsManager.h"

namespace Tarvik {

class AdsAdmob : public IAdsManager {
  public:
    static constexpr float s_callbackDelay = 0.1f;
    static constexpr mk::NetworkAdSdk::AdPosition s_bannerPosition = mk::NetworkAdSdk::AdPosition::Bottom;
    // A failed load is tried again after s_reloadInterval seconds, at most s_reloadMaxAttemp times in a row.
    static constexpr float s_reloadInterval = 5;
    static constexpr int s_reloadMaxAttemp = 17;

    AdsAdmob();
    ~AdsAdmob() override;

    void ConstructPaidCallback(std::function<void(int64_t, const std::string&)> onPaid) override {
        _onPaid = std::move(onPaid);
    }
    void ConstructBannerLoadedCallback(std::function<void()> onLoaded) override;
    void ShowAppOpen(std::function<void()>) override {}
    void ShowInterstitial(std::function<void()> onClosed) override;
    void ShowRewarded(std::function<void(bool)> onReward) override;
    void SetBannerPosition(AdsBannerPosition position) override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsRewardedReady() override;
    bool IsInterstitialReady() override;
    std::pair<float, float> GetBannerSize() override;

    static void LogAdRevenueAdmob(const mk::NetworkAdSdk::AdValue& value);

    bool _rewarded = false;
    int _interstitalLoadAttemp = 0;
    int _rewardedLoadAttemp = 0;

  private:
    void MobileAds_OnInitComplete(const mk::NetworkAdSdk::InitStatus& status);
    void LoadBannerAd();
    void LoadInterstitialAd();
    void LoadRewardedAd();
    std::function<void()> later(void (AdsAdmob::*fn)());

    std::unique_ptr<mk::NetworkAdSdk::BannerView> _banner;
    std::shared_ptr<mk::NetworkAdSdk::FullScreenAd> _interstitialAd;
    std::shared_ptr<mk::NetworkAdSdk::FullScreenAd> _rewardedAd;
    // One pending close callback per kind, so a close of one kind never cancels the other's.
    uint64_t _callBackDelayTweenInterstitial = 0;
    uint64_t _callBackDelayTweenRewarded = 0;
    uint64_t _interstitalTween = 0;
    uint64_t _rewardedTween = 0;
    std::function<void()> _onInterstitialClosed;
    std::function<void(bool)> _onRewardedClosed;
    std::function<void(int64_t, const std::string&)> _onPaid;
    std::vector<std::function<void()>> _onBannerLoaded;
    std::shared_ptr<AdsAdmob*> self_;
};

} // namespace Tarvik
