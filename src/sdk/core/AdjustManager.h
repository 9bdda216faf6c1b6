#pragma once
// The attribution service's start and the SDK's attribution events (tokens from TarvikConfig).
#include <string>

namespace Tarvik {

class AdjustManager {
  public:
    // Starts the attribution service; throws std::runtime_error when the app token or one of the
    // three ad event tokens is not configured.
    static void Init();
    static void ShowInterstitial();
    static void ShowRewarded();
    static void CompleteRewarded();
    static void LogIAPRevenue(double localizedPrice, const std::string& isoCurrencyCode);
};

} // namespace Tarvik
