/*
 * Gives each test a newly started SDK inside the test process and the means to drive and observe
 * it. SetUp clears the shared statics, installs empty stores and then builds the engine; a test
 * moves time by running frames and reads results back from the recorded outside events and the
 * log. TearDown undoes this in the opposite direction, so the stores stay available until the
 * engine has gone.
 */
#pragma once
// A fresh launch of the SDK layer in-process: in-memory prefs and settings, the shipped assets, the
// simulated clock, every static of the SDK and its service stand-ins back to launch state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/MediationAdSdk.h"
#include "platform/services/NetworkAdSdk.h"
#include "platform/services/OutsideEvents.h"
#include "platform/services/PushMessages.h"
#include "platform/services/SimulatedAd.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Settings.h"
#include "sdk/ads/TarvikAdsSdk.h"
#include "sdk/core/FirebaseManager.h"
#include "sdk/core/RemoteConfig.h"
#include "sdk/core/SplashScene.h"
#include "sdk/core/TarvikConfig.h"
#include "sdk/core/TarvikLogger.h"
#include "sdk/core/TarvikSdk.h"

namespace sdktest {

// Runs both before and after each test, so neither an earlier test nor this one leaves state
// behind. A static added to the SDK has to be reset here too if tests are to stay independent of
// their order.
inline void resetSdkStatics() {
    mk::AnalyticsService::reset();
    mk::AttributionService::reset();
    mk::MediationAdSdk::reset();
    mk::NetworkAdSdk::reset();
    mk::SimulatedAd::reset();
    mk::PushMessages::reset();
    mk::OutsideEvents::clear();
    Tarvik::TarvikSdk::Reset();
    Tarvik::TarvikAdsSdk::Reset();
    Tarvik::RemoteConfig::Reset();
    Tarvik::SplashScene::isInitialized = false;
    Tarvik::TarvikConfig::CONFIG = Tarvik::TarvikConfig{};
}

class SdkFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        mk::Log::setStderr(false);
        resetSdkStatics();
        mk::PrefStore::setCurrent(std::make_unique<mk::PrefStore>());
        mk::Settings::setCurrent(std::make_unique<mk::Settings>());
        engine = std::make_unique<mk::Engine>();
        engine->setSimulatedClock(true);
        engine->resources().setRoot(MAKEOVER_SOURCE_ASSETS);
        // Loading the menu creates one bare object, which keeps the real menu out of these tests.
        engine->registerScene("MenuScene", [](mk::Engine& e) { e.createObject("MenuStandIn"); });
        // The log is not cleared between tests. Taking the number last hides earlier tests and the
        // set-up from logLines.
        logStart = mk::Log::lastNumber();
    }
    void TearDown() override {
        // Pending analytics work must finish before the engine and the services it may use are
        // taken down.
        mk::AnalyticsService::waitForWorker();
        engine.reset();
        resetSdkStatics();
        mk::Settings::setCurrent(nullptr);
        mk::PrefStore::setCurrent(nullptr);
    }

    void setting(const std::string& key, nlohmann::json value) {
        mk::Settings::current().set(key, std::move(value));
    }

    // Launch through the shipped Splash scene (configuration read first, as at application start).
    void launch() {
        Tarvik::TarvikConfig::RuntimeInit();
        engine->loadScene("Splash");
        frame();
    }
    // The first open was `seconds` ago (set before launch).
    void firstOpenedAgo(int64_t seconds) {
        // Stored as text in whole seconds, taken from the engine's wall clock, which is in
        // milliseconds.
        mk::PrefStore::current().setString("pref_time_first_open",
                                           std::to_string(engine->wallClockMs() / 1000 - seconds));
    }
    void frame() { engine->frame(1.0 / 60.0); }
    // Rounds to whole frames of 1/60 s: 5.1 s becomes 306 frames. Anything under half a frame runs
    // none.
    void advance(double seconds) {
        int n = int(seconds * 60.0 + 0.5);
        for (int i = 0; i < n; ++i)
            frame();
    }

    // Returns the events that hold every pair in match with an equal value; their other fields do
    // not matter, and an empty match returns all events. Nested values such as params are compared
    // whole.
    std::vector<nlohmann::json> events(const nlohmann::json& match) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : mk::OutsideEvents::all()) {
            bool all = true;
            // The key is tested first because reading a missing key from a constant JSON object is
            // not allowed.
            for (auto it = match.begin(); it != match.end(); ++it)
                all = all && e.contains(it.key()) && e[it.key()] == it.value();
            if (all) out.push_back(e);
        }
        return out;
    }
    // Searches whole messages, so the wanted text may span a line break inside one message.
    std::vector<std::string> logLines(const std::string& contains) const {
        std::vector<std::string> out;
        for (const auto& l : mk::Log::since(logStart))
            if (l.text.find(contains) != std::string::npos) out.push_back(l.text);
        return out;
    }

    std::unique_ptr<mk::Engine> engine;
    int64_t logStart = 0;
};

} // namespace sdktest
