#pragma once
// An ad adapter behind the ads facade. Close and reward callbacks arrive on the main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "sdk/ads/AdsBannerPosition.h"

namespace Tarvik {

class IAdsManager {
  public:
    virtual ~IAdsManager() = default;
    virtual void ConstructPaidCallback(std::function<void(int64_t, const std::string&)> onPaid) = 0;
    virtual void ConstructBannerLoadedCallback(std::function<void()> onLoaded) = 0;
    virtual void ShowAppOpen(std::function<void()> onClosed) = 0;
    virtual void ShowInterstitial(std::function<void()> onClosed) = 0;
    virtual void ShowRewarded(std::function<void(bool success)> onRewarded) = 0;
    virtual void SetBannerPosition(AdsBannerPosition position) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsRewardedReady() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual std::pair<float, float> GetBannerSize() = 0;
};

} // namespace Tarvik
