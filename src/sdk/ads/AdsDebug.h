#pragma once
// A development ad adapter: shows nothing and answers every request at once.
#include "sdk/ads/IAdsManager.h"

namespace Tarvik {

class AdsDebug : public IAdsManager {
  public:
    void ConstructPaidCallback(std::function<void(int64_t, const std::string&)>) override {}
    void ConstructBannerLoadedCallback(std::function<void()>) override {}
    // No app-open ad exists here: the request completes at once.
    void ShowAppOpen(std::function<void()> onClosed) override;
    void ShowInterstitial(std::function<void()> onClosed) override;
    void ShowRewarded(std::function<void(bool)> onReward) override;
    void SetBannerPosition(AdsBannerPosition) override {}
    void ShowBanner() override;
    void HideBanner() override;
    bool IsRewardedReady() override { return true; }
    bool IsInterstitialReady() override { return true; }
    std::pair<float, float> GetBannerSize() override { return {0, 0}; }
};

} // namespace Tarvik
