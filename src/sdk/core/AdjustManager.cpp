/*
 * Init checks the configuration and starts the attribution service; the other methods each send
 * one event with a token from TarvikConfig. An empty token turns an event into a no-op.
 */
#include "sdk/core/AdjustManager.h"

#include <stdexcept>

#include "platform/services/AttributionService.h"
#include "platform/storage/Log.h"
#include "sdk/core/TarvikConfig.h"

namespace Tarvik {

using mk::AttributionService;

void AdjustManager::Init() {
    mk::Log::debug("InitAdjust");
    const TarvikConfig& c = TarvikConfig::CONFIG;
    // Checked before the start, so an incomplete configuration throws without starting the
    // service. The purchase token is not part of this check, which is why LogIAPRevenue tests it
    // for itself.
    if (c.adjustAppToken.empty() || c.adjustEventShowInterstitial.empty() ||
        c.adjustEventShowRewarded.empty() || c.adjustEventCompleteRewarded.empty())
        throw std::runtime_error("You mush config Adjust in TarvikConfig class");
    AttributionService::start(c.adjustAppToken, AttributionService::Environment::Production,
                              AttributionService::LogLevel::Suppress);
}

namespace {
// Keeps an event without a token from reaching the service, even if Init was not called.
void track(const std::string& token) {
    if (token.empty()) return;
    AttributionService::Event e;
    e.token = token;
    AttributionService::trackEvent(e);
}
} // namespace

void AdjustManager::ShowInterstitial() {
    track(TarvikConfig::CONFIG.adjustEventShowInterstitial);
}
void AdjustManager::ShowRewarded() {
    track(TarvikConfig::CONFIG.adjustEventShowRewarded);
}
void AdjustManager::CompleteRewarded() {
    track(TarvikConfig::CONFIG.adjustEventCompleteRewarded);
}

void AdjustManager::LogIAPRevenue(double localizedPrice, const std::string& isoCurrencyCode) {
    AttributionService::Event e;
    e.token = TarvikConfig::CONFIG.adjustEventTokenIAP;
    if (e.token.empty()) return;
    e.setRevenue(localizedPrice, isoCurrencyCode);
    AttributionService::trackEvent(e);
}

} // namespace Tarvik
