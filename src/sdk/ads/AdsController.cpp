/*
 * Passes the game's ad requests on to TarvikAdsSdk while isShowAds is on, attaching the selected
 * level to interstitials. With the switch off, interstitial and banner calls do nothing, but a
 * reward request is still answered.
 */
#include "sdk/ads/AdsController.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"
#include "platform/storage/Log.h"
#include "sdk/ads/TarvikAdsSdk.h"

namespace Tarvik {

MK_COMPONENT(AdsController, .order(-700).field("isShowAds", &AdsController::isShowAds));

mk::SingleInstance<AdsController> AdsController::instance;
std::function<std::pair<int, std::string>()> AdsController::SelectedLevel;

void AdsController::awake() {
    if (!instance.claim(this)) return; // a second one destroys its own object
    engine().dontDestroyOnLoad(&owner());
}

void AdsController::onDestroy() {
    instance.release(this);
}

// The switch is only reported here; each placement method tests it again, so it can change at run
// time.
void AdsController::start() {
    if (!isShowAds) {
        mk::Log::debug("Ads is turn off");
        mk::Log::warning("Ads is turn off");
        mk::Log::error("Ads is turn off");
    }
}

KeyValues AdsController::LevelPair() {
    if (!SelectedLevel) return {};
    auto [id, name] = SelectedLevel();
    // Ids count from zero and the label from one: id 4 named Forest gives "5_Forest". Widening to
    // 64 bits before adding keeps the largest int from overflowing.
    return {std::string("Level "), mk::TextFormat::intText(int64_t(id) + 1) + "_" + name};
}

void AdsController::showAdsInterCapping() {
    if (isShowAds) TarvikAdsSdk::ShowInterstitial("InterCapping", LevelPair());
}
void AdsController::showAdsInterFinishStage() {
    if (isShowAds) TarvikAdsSdk::ShowInterstitial("InterFinishState", LevelPair());
}
void AdsController::showAdsInterEnding() {
    if (isShowAds) TarvikAdsSdk::ShowInterstitial("InterEnding", LevelPair());
}
void AdsController::showBannerBottom() {
    if (isShowAds) TarvikAdsSdk::ShowBanner(AdsBannerPosition::Bottom);
}
void AdsController::hideBanner() {
    if (isShowAds) TarvikAdsSdk::HideBanner();
}
void AdsController::showReward(std::function<void(bool)> onReward, const std::string& placement,
                               const KeyValues& parameters) {
    if (isShowAds)
        TarvikAdsSdk::ShowRewarded(std::move(onReward), placement, parameters);
    else if (onReward)
        onReward(true);
}
// Play events do not depend on isShowAds.
void AdsController::showLogPlay(GameLoggerLevelPlayState state, const KeyValues& keyValues) {
    TarvikSdk::LogPlay(state, keyValues);
}

} // namespace Tarvik
