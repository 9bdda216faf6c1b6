/*
 * Starts the SDK services and decides which play, ad and purchase events go out. RuntimeInit()
 * restores the first-open time and play count from stored preferences and then, if a splash scene
 * has awakened, starts the services and sets isInitialized. Until that flag is set the logging
 * methods send nothing. Play and ad events also keep a minimum gap, get the SDK's own key and
 * value pairs appended and go to the TarvikLogger.
 */
#include "sdk/core/TarvikSdk.h"

#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "sdk/ads/TarvikAdsSdk.h"
#include "sdk/core/AdjustManager.h"
#include "sdk/core/AppUtils.h"
#include "sdk/core/FirebaseManager.h"
#include "sdk/core/SplashScene.h"
#include "sdk/core/TarvikLogger.h"

namespace Tarvik {

int64_t TarvikSdk::timeFirstOpen = 0;
bool TarvikSdk::isInitialized = false;
int32_t TarvikSdk::abTestId = -1;
int32_t TarvikSdk::countPlay = 0;
// Engine time in seconds of the last event let through. Ads and plays have separate gaps, so one
// does not hold back the other.
double TarvikSdk::lastTimeLogAds = 0;
double TarvikSdk::lastTimeLogPlay = 0;
// Both hooks are empty until other code sets them. Calling an empty std::function throws, so each
// call tests first.
std::function<void()> TarvikSdk::SessionInit;
std::function<void(const KeyValues&)> TarvikSdk::SessionUpdateProperty;

namespace {
// Without an engine the clock reads 0, which is less than three seconds after a last time of 0, so
// events are held back.
double realtimeNow() {
    mk::Engine* e = mk::Engine::currentOrNull();
    return e ? e->realtimeSinceStartup() : 0.0;
}

// One start-up step: a throw is logged and the next step still runs, so a misconfigured service
// never keeps the splash scene from going on.
void step(const char* name, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        mk::Log::error(std::string(name) + ": " + e.what());
    }
}
} // namespace

void TarvikSdk::RuntimeInit() {
    mk::PrefStore& prefs = mk::PrefStore::current();
    std::string first = prefs.getString(kPrefTimeFirstOpen, "0");
    auto parsed = mk::TextFormat::parseInt64(first);
    if (!parsed)
        mk::Log::error(std::string("\"") + kPrefTimeFirstOpen + "\" holds \"" + first +
                       "\", not a number; taking this launch as the first");
    timeFirstOpen = parsed.value_or(0);
    // 0 stands for "not opened before", and unreadable text ends here too and is overwritten. The
    // clock gives milliseconds and whole seconds are stored: 1700000000500 becomes 1700000000.
    if (timeFirstOpen == 0) {
        timeFirstOpen = AppUtils::CurrentTimeMiliseconds() / 1000;
        prefs.setString(kPrefTimeFirstOpen, mk::TextFormat::intText(timeFirstOpen));
    }
    countPlay = prefs.getInt(kPrefCountPlay, 0);
    // The stored values above are read on every call, but without an awakened splash scene no
    // service starts and isInitialized stays false.
    if (!SplashScene::isInitialized) return;
    if (isInitialized) {
        // Back on the splash scene later in the launch: the services run already.
        mk::Log::debug("TarvikSdk: services already started");
        return;
    }
    if (SessionInit) step("ServerLogger.Init", SessionInit);
    step("AdjustManager.Init", AdjustManager::Init);
    step("FirebaseManager.Init", FirebaseManager::Init);
    step("TarvikAdsSdk.InitAds", TarvikAdsSdk::InitAds);
    // Set after the steps even if one of them logged an error, so a failed service does not
    // silence the others. Events logged from inside a step are still dropped.
    isInitialized = true;
}

std::string TarvikSdk::StateText(GameLoggerLevelPlayState state) {
    switch (state) {
    case GameLoggerLevelPlayState::PLAY:
        return "PLAY";
    case GameLoggerLevelPlayState::WIN:
        return "WIN";
    case GameLoggerLevelPlayState::LOSE:
        return "LOSE";
    }
    // Reached only by a number that matches no named state; it is logged as decimal text.
    return mk::TextFormat::intText(int(state));
}

std::string TarvikSdk::TypeText(GameLoggerAdsType type) {
    switch (type) {
    case GameLoggerAdsType::INTERSTITIAL:
        return "INTERSTITIAL";
    case GameLoggerAdsType::REWARDED:
        return "REWARDED";
    case GameLoggerAdsType::REWARDED_INTER:
        return "REWARDED_INTER";
    case GameLoggerAdsType::OPEN_ADS:
        return "OPEN_ADS";
    }
    return mk::TextFormat::intText(int(type));
}

std::string TarvikSdk::StateText(GameLoggerAdsState state) {
    switch (state) {
    case GameLoggerAdsState::SHOW:
        return "SHOW";
    case GameLoggerAdsState::COMPLETE:
        return "COMPLETE";
    case GameLoggerAdsState::FAIL:
        return "FAIL";
    }
    return mk::TextFormat::intText(int(state));
}

void TarvikSdk::LogPlay(GameLoggerLevelPlayState state, const KeyValues& keyValues) {
    if (state == GameLoggerLevelPlayState::PLAY) {
        // Counted and saved before the checks below, so a play that is not sent still counts and
        // the total survives a restart.
        ++countPlay;
        mk::PrefStore::current().setInt(kPrefCountPlay, countPlay);
    }
    if (!isInitialized) return;
    double now = realtimeNow();
    // After an event at 10.0 seconds, one at 12.9 is dropped and one at 13.0 passes. A dropped
    // event does not move the time, so a steady stream still gets one through about every three
    // seconds.
    if (now - lastTimeLogPlay < 3.0) return;
    lastTimeLogPlay = now;
    KeyValues list = keyValues;
    list.insert(list.end(), {std::string("countPlay"), countPlay, std::string("state"), StateText(state)});
    TarvikLogger* logger = TarvikLogger::Instance.get();
    if (!logger) {
        mk::Log::warning("TarvikSdk: no TarvikLogger exists; \"log_play\" is not sent");
        return;
    }
    logger->Log("log_play", list);
}

void TarvikSdk::LogAds(GameLoggerAdsType adsType, GameLoggerAdsState state, const std::string& placement,
                       const KeyValues& keyValues) {
    if (!isInitialized) return;
    double now = realtimeNow();
    // One gap covers all ad types and states, and the Firebase and Adjust calls below as well.
    if (now - lastTimeLogAds < 3.0) return;
    lastTimeLogAds = now;
    KeyValues list = keyValues;
    list.insert(list.end(), {std::string("type"), TypeText(adsType), std::string("state"), StateText(state),
                             std::string("placement"), placement, std::string("countPlay"), countPlay});
    if (TarvikLogger* logger = TarvikLogger::Instance.get())
        logger->Log("log_ads", list);
    else
        mk::Log::warning("TarvikSdk: no TarvikLogger exists; \"log_ads\" is not sent");
    // This runs even when no TarvikLogger exists. Other combinations, such as OPEN_ADS or a FAIL,
    // send no separate service event.
    if (adsType == GameLoggerAdsType::INTERSTITIAL && state == GameLoggerAdsState::SHOW) {
        FirebaseManager::Log("ad_show_interstitial");
        AdjustManager::ShowInterstitial();
    } else if (adsType == GameLoggerAdsType::REWARDED && state == GameLoggerAdsState::SHOW) {
        FirebaseManager::Log("ad_show_rewarded");
        AdjustManager::ShowRewarded();
    } else if (adsType == GameLoggerAdsType::REWARDED && state == GameLoggerAdsState::COMPLETE) {
        FirebaseManager::Log("ad_complete_rewarded");
        AdjustManager::CompleteRewarded();
    }
}

void TarvikSdk::LogIAP(double localizedPrice, const std::string& isoCurrencyCode) {
    if (isInitialized) AdjustManager::LogIAPRevenue(localizedPrice, isoCurrencyCode);
}

void TarvikSdk::UpdateUserInfo(const KeyValues& keyValues) {
    if (isInitialized && SessionUpdateProperty) SessionUpdateProperty(keyValues);
}

void TarvikSdk::SetAbTestId(int32_t id) {
    abTestId = id;
}

// Returns the static state to its values before start-up. Stored preferences and the two session
// hooks are left alone, so the next RuntimeInit() reads the saved first-open time and play count
// again.
void TarvikSdk::Reset() {
    timeFirstOpen = 0;
    isInitialized = false;
    abTestId = -1;
    countPlay = 0;
    lastTimeLogAds = 0;
    lastTimeLogPlay = 0;
    FirebaseManager::firebaseInitialized = false;
}

} // namespace Tarvik
