/*
 * Runs the given callback before the show call returns, so callers must be ready for an answer
 * inside their own request.
 */
#include "sdk/ads/AdsDebug.h"

#include "platform/storage/Log.h"

namespace Tarvik {

void AdsDebug::ShowAppOpen(std::function<void()> onClosed) {
    if (onClosed) onClosed();
}
void AdsDebug::ShowInterstitial(std::function<void()> onClosed) {
    mk::Log::debug("Ads: Show interstitial called");
    if (onClosed) onClosed();
}
// Reports the reward as earned, so the granting path runs without an ad.
void AdsDebug::ShowRewarded(std::function<void(bool)> onReward) {
    mk::Log::debug("Ads: Show reward called");
    if (onReward) onReward(true);
}
void AdsDebug::ShowBanner() {
    mk::Log::debug("Ads: Show banner called");
}
void AdsDebug::HideBanner() {
    mk::Log::debug("Ads: Hide banner called");
}

} // namespace Tarvik
