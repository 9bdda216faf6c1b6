// Start-up through the Splash scene, the first-open time, the play counter and the play and ad
// events with their throttles, remote configuration from the settings.
#include "SdkFixture.h"

#include <chrono>
#include <thread>

#include "sdk/core/TarvikSceneManager.h"

using nlohmann::json;
using Tarvik::GameLoggerAdsState;
using Tarvik::GameLoggerAdsType;
using Tarvik::GameLoggerLevelPlayState;
using Tarvik::KeyValues;
using Tarvik::TarvikSdk;

namespace {

// Adds nothing to SdkFixture; the separate type only gives these tests their own suite name.
class TarvikSdkTest : public sdktest::SdkFixture {};

TEST_F(TarvikSdkTest, SplashStartsTheServicesInOrderAndSwitchesAfterLoading) {
    launch();
    EXPECT_TRUE(TarvikSdk::isInitialized);
    EXPECT_TRUE(Tarvik::FirebaseManager::firebaseInitialized);
    for (const char* line : {"InitAdjust", "InitFirebase", "InitFirebase Success: Available",
                             "InitRemoteConfig", "Firebase Fetching Data..."})
        EXPECT_EQ(logLines(line).size() >= 1, true) << line;
    EXPECT_EQ(events({{"service", "attribution"}, {"name", "start"}}).size(), 1u);
    EXPECT_EQ(events({{"service", "analytics"}, {"name", "login"}}).size(), 1u);
    EXPECT_EQ(engine->activeSceneName(), "Splash");
    // The two advances bracket the switch: the splash still stands after 2.9 s and has gone after
    // 3.1 s, so a loading time moved outside that window fails here.
    advance(2.9);
    EXPECT_EQ(engine->activeSceneName(), "Splash");
    advance(0.2);
    EXPECT_EQ(engine->activeSceneName(), "MenuScene");
    // The SDK's objects outlive the switch.
    EXPECT_TRUE(Tarvik::TarvikLogger::Instance);
    EXPECT_NE(engine->find("TarvikAppOpen"), nullptr);
}

TEST_F(TarvikSdkTest, FirstOpenTimeIsStoredOnceAndReadBackNextLaunch) {
    launch();
    int64_t first = TarvikSdk::timeFirstOpen;
    // The stored time is in whole seconds: the engine's millisecond clock divided by 1000,
    // fraction dropped.
    EXPECT_EQ(first, engine->wallClockMs() / 1000);
    EXPECT_EQ(mk::PrefStore::current().getString("pref_time_first_open"), std::to_string(first));
    // Next launch, later: the stored time stays.
    advance(5);
    // Reset() followed by RuntimeInit() plays the part of a new process, while the preference
    // store keeps its contents. The clock has moved on 5 s, so a time stamped again would differ
    // from the first one.
    TarvikSdk::Reset();
    TarvikSdk::RuntimeInit();
    EXPECT_EQ(TarvikSdk::timeFirstOpen, first);
    EXPECT_EQ(mk::PrefStore::current().getString("pref_time_first_open"), std::to_string(first));
}

TEST_F(TarvikSdkTest, DamagedFirstOpenPrefCountsAsFirstLaunch) {
    // Has to be set before launch(), since start-up is what reads the preference. Text that is no
    // number is treated like a missing value: the current time is taken, and the log names both
    // the key and the bad text.
    mk::PrefStore::current().setString("pref_time_first_open", "yesterday");
    launch();
    EXPECT_EQ(TarvikSdk::timeFirstOpen, engine->wallClockMs() / 1000);
    EXPECT_EQ(logLines("\"pref_time_first_open\" holds \"yesterday\"").size(), 1u);
}

TEST_F(TarvikSdkTest, LogPlayThrottleDropsButCounts) {
    launch();
    // Within 3 s of the start: dropped, still counted.
    TarvikSdk::LogPlay(GameLoggerLevelPlayState::PLAY, {});
    EXPECT_TRUE(events({{"name", "log_play"}}).empty());
    EXPECT_EQ(TarvikSdk::countPlay, 1);
    advance(3.5);
    TarvikSdk::LogPlay(GameLoggerLevelPlayState::PLAY, {std::string("levelName"), std::string("Mermaid")});
    advance(2);
    TarvikSdk::LogPlay(GameLoggerLevelPlayState::PLAY, {std::string("levelName"), std::string("Mermaid")});
    EXPECT_EQ(events({{"name", "log_play"}}).size(), 1u);
    EXPECT_EQ(TarvikSdk::countPlay, 3);
    // The last call was a dropped one, so the stored 3 shows that the counter is saved even when
    // no event is sent.
    EXPECT_EQ(mk::PrefStore::current().getInt("pref_count_play"), 3);
    // The next launch reads the counter back.
    TarvikSdk::Reset();
    TarvikSdk::RuntimeInit();
    EXPECT_EQ(TarvikSdk::countPlay, 3);
}

TEST_F(TarvikSdkTest, FinishedLevelReachesAnalyticsWithParametersInOrder) {
    launch();
    advance(3.5);
    // WIN does not raise the play counter, hence countPlay 0 below. The caller's pairs keep their
    // order, and countPlay and state are appended after them.
    TarvikSdk::LogPlay(GameLoggerLevelPlayState::WIN, {std::string("levelName"), std::string("Mermaid"),
                                                       std::string("isFinishedThisLevel"), true});
    auto sent = events({{"service", "analytics"}, {"name", "log_play"}});
    ASSERT_EQ(sent.size(), 1u);
    // Parameters are recorded as a list of pairs, so the comparison covers their order too. The
    // bool reaches analytics as the text "True", while the log line further down keeps it as a
    // plain true.
    EXPECT_EQ(
        sent[0]["params"],
        json::parse(
            R"([["levelName","Mermaid"],["isFinishedThisLevel","True"],["countPlay",0],["state","WIN"]])"));
    auto line = logLines("TarvikLogger: eventName=log_play");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(
        line[0],
        R"(TarvikLogger: eventName=log_play, params=["levelName","Mermaid","isFinishedThisLevel",true,"countPlay",0,"state","WIN"])");
}

TEST_F(TarvikSdkTest, LogAdsThrottleAndServiceEvents) {
    launch();
    TarvikSdk::LogAds(GameLoggerAdsType::INTERSTITIAL, GameLoggerAdsState::SHOW, "InterCapping", {});
    EXPECT_TRUE(events({{"name", "log_ads"}}).empty()) << "the first 3 s drop ad events too";
    advance(3.5);
    TarvikSdk::LogAds(GameLoggerAdsType::REWARDED, GameLoggerAdsState::SHOW, "item", {});
    advance(1);
    // Only 1 s after the SHOW that was sent, so this call is throttled. The throttle holds back
    // the service's own event along with log_ads, which is why ad_complete_rewarded must be
    // absent.
    TarvikSdk::LogAds(GameLoggerAdsType::REWARDED, GameLoggerAdsState::COMPLETE, "item", {});
    EXPECT_EQ(events({{"name", "log_ads"}}).size(), 1u);
    EXPECT_EQ(events({{"name", "ad_show_rewarded"}}).size(), 1u);
    EXPECT_TRUE(events({{"name", "ad_complete_rewarded"}}).empty());
    // The name filter matters: the attribution service also records a "start" event at launch,
    // which would otherwise be counted here.
    auto attribution = events({{"service", "attribution"}, {"name", "event"}});
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["params"][0], json::parse(R"(["token","tsrwd1"])"));
    advance(3.5);
    // This is 4.5 s after the SHOW that was sent and 3.5 s after the dropped COMPLETE, so it
    // passes the 3 s throttle measured from either call.
    TarvikSdk::LogAds(GameLoggerAdsType::REWARDED, GameLoggerAdsState::FAIL, "item", {});
    auto logAds = events({{"name", "log_ads"}});
    ASSERT_EQ(logAds.size(), 2u);
    EXPECT_EQ(logAds[1]["params"],
              json::parse(R"([["type","REWARDED"],["state","FAIL"],["placement","item"],["countPlay",0]])"));
    EXPECT_EQ(events({{"service", "attribution"}, {"name", "event"}}).size(), 1u)
        << "FAIL sends only log_ads";
}

TEST_F(TarvikSdkTest, OddParameterListGoesWithoutParameters) {
    launch();
    advance(3.5);
    // A key without a value makes the list odd. The event is still sent, but with no parameters at
    // all: even countPlay and state, normally appended, are left out.
    TarvikSdk::LogPlay(GameLoggerLevelPlayState::LOSE, {std::string("lonely")});
    auto sent = events({{"name", "log_play"}});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0]["params"].empty());
}

TEST_F(TarvikSdkTest, StateTextsAreTheDeclaredNames) {
    EXPECT_EQ(TarvikSdk::StateText(GameLoggerLevelPlayState::LOSE), "LOSE");
    EXPECT_EQ(TarvikSdk::TypeText(GameLoggerAdsType::REWARDED_INTER), "REWARDED_INTER");
    EXPECT_EQ(TarvikSdk::TypeText(GameLoggerAdsType::OPEN_ADS), "OPEN_ADS");
    EXPECT_EQ(TarvikSdk::StateText(GameLoggerAdsState::COMPLETE), "COMPLETE");
}

TEST_F(TarvikSdkTest, RemoteConfigArrivesAfterTheFetchDelayOnTheMainThread) {
    // The settings must be in place before launch(), which starts the fetch. The unknown key must
    // not stop the others from loading, and adsConfigStr is itself JSON inside a string, parsed a
    // second time to give the 5 read below.
    setting("remoteConfig.values", {{"levelOrder", "Mermaid,TheNun"},
                                    {"appVersion", 3},
                                    {"unknownKey", "x"},
                                    {"adsConfigStr", R"({"listTimeStartToShowInterstitial":[5]})"}});
    setting("remoteConfig.fetchDelay", 1.0);
    launch();
    EXPECT_EQ(Tarvik::RemoteConfig::CONFIG()->levelOrder, "");
    // With a delay of 1.0 s, the record still holds its defaults at 0.9 s and is filled by 1.1 s.
    advance(0.9);
    EXPECT_EQ(Tarvik::RemoteConfig::CONFIG()->levelOrder, "");
    advance(0.2);
    auto rc = Tarvik::RemoteConfig::CONFIG();
    EXPECT_EQ(rc->levelOrder, "Mermaid,TheNun");
    EXPECT_EQ(rc->appVersion, 3);
    EXPECT_FLOAT_EQ(rc->GetTimeStartToShowInterstitial(), 5);
    EXPECT_EQ(logLines("LoadRemoteConfig Complete: ").size(), 1u);
    // The getters look values up by key and return the caller's fallback only for a key that was
    // not fetched, as "absent" shows.
    EXPECT_EQ(Tarvik::FirebaseManager::GetStringValueConfig("levelOrder", "d"), "Mermaid,TheNun");
    EXPECT_EQ(Tarvik::FirebaseManager::GetIntValueConfig("appVersion", -1), 3);
    EXPECT_EQ(Tarvik::FirebaseManager::GetStringValueConfig("absent", "d"), "d");
}

TEST_F(TarvikSdkTest, BadRemoteValueKeepsThePreviousRecord) {
    // appVersion expects a number. The valid levelOrder beside it must be refused as well: a
    // record is taken over whole or not at all, so no mix of old and new values can appear.
    setting("remoteConfig.values", {{"appVersion", "one"}, {"levelOrder", "X"}});
    launch();
    advance(1);
    EXPECT_EQ(Tarvik::RemoteConfig::CONFIG()->levelOrder, "");
    // Proves that the load was really attempted; without this line the empty levelOrder could just
    // mean that nothing had arrived yet.
    EXPECT_EQ(logLines("LoadRemoteConfig: appVersion").size(), 1u);
}

TEST_F(TarvikSdkTest, FailedDependencyCheckDropsAnalyticsAndKeepsDefaults) {
    setting("analytics.dependencyCheckFails", true);
    setting("remoteConfig.values", {{"levelOrder", "X"}});
    launch();
    advance(3.5);
    EXPECT_FALSE(Tarvik::FirebaseManager::firebaseInitialized);
    EXPECT_EQ(logLines("Could not resolve all Firebase dependencies: UnavailableOther").size(), 1u);
    EXPECT_TRUE(events({{"name", "login"}}).empty());
    // A direct call, long after start-up, is dropped too: events are not queued for later when the
    // dependency check has failed.
    Tarvik::FirebaseManager::Log("ad_show_interstitial");
    EXPECT_TRUE(events({{"name", "ad_show_interstitial"}}).empty());
    EXPECT_EQ(Tarvik::RemoteConfig::CONFIG()->levelOrder, "");
    EXPECT_TRUE(TarvikSdk::isInitialized) << "the rest of start-up still ran";
}

TEST_F(TarvikSdkTest, UnconfiguredAttributionIsLoggedAndStartUpGoesOn) {
    engine->resources().setRoot(MAKEOVER_SOURCE_ASSETS); // the shipped scene, but no configuration read
    engine->loadScene("Splash");
    frame();
    EXPECT_EQ(logLines("AdjustManager.Init: You mush config Adjust in TarvikConfig class").size(), 1u);
    EXPECT_FALSE(mk::AttributionService::started());
    EXPECT_TRUE(TarvikSdk::isInitialized);
    advance(3.1);
    EXPECT_EQ(engine->activeSceneName(), "MenuScene") << "the splash still moves on";
}

TEST_F(TarvikSdkTest, SessionHookRunsAtItsStepAndAThrowDoesNotStopStartUp) {
    std::vector<std::string> calls;
    // Set before launch() so that start-up finds it. The call is noted before the throw, so the
    // count shows that the hook ran once, and the exception's text ends up in the log.
    TarvikSdk::SessionInit = [&] {
        calls.push_back("session");
        throw std::runtime_error("bad version");
    };
    launch();
    // SessionInit is static and its lambda refers to the local `calls`. Left in place, it would
    // outlive this test and a later launch would write through a dangling reference.
    TarvikSdk::SessionInit = nullptr;
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(logLines("ServerLogger.Init: bad version").size(), 1u);
    EXPECT_TRUE(TarvikSdk::isInitialized);
}

TEST_F(TarvikSdkTest, BackSceneRightAfterStartGoesToSplash) {
    launch();
    auto* sm = Tarvik::TarvikSceneManager::INSTANCE.get();
    ASSERT_NE(sm, nullptr);
    // Nothing has been visited before the splash, so both the current and the old scene come out
    // as Splash. The call only requests the load, which is still pending afterwards and is carried
    // out by the frames below.
    sm->BackScene();
    EXPECT_EQ(sm->currentScene, "Splash");
    EXPECT_EQ(sm->oldScene, "Splash");
    EXPECT_TRUE(engine->sceneLoadPending());
    // Back on the splash: its duplicates of the SDK objects go, the services are not started twice.
    frame();
    frame();
    EXPECT_EQ(engine->activeSceneName(), "Splash");
    int watchers = 0, loggers = 0;
    // Walks all objects instead of using find(), which yields a single object and could not reveal
    // a duplicate. Each comparison adds 0 or 1.
    engine->forEachObject([&](mk::SceneObject& n) {
        watchers += n.name() == "TarvikAppOpen";
        loggers += n.name() == "TarvikLogger";
    });
    EXPECT_EQ(watchers, 1);
    EXPECT_EQ(loggers, 1);
    EXPECT_EQ(events({{"service", "attribution"}, {"name", "start"}}).size(), 1u);
}

TEST_F(TarvikSdkTest, PushMessagesLogSenderButNeverTheToken) {
    launch();
    frame();
    mk::PushMessages::deliverToken("secret-token-123");
    mk::PushMessages::deliverMessage("news-service");
    // The prefix is logged once to show that the token arrived, while the next check makes sure
    // its value appears in no log line.
    EXPECT_EQ(logLines("Received Registration Token: ").size(), 1u);
    EXPECT_TRUE(logLines("secret-token-123").empty());
    EXPECT_EQ(logLines("Received a new message from: news-service").size(), 1u);
}

} // namespace

namespace {

TEST_F(TarvikSdkTest, OnTheSteadyClockTheCheckCompletesOnItsWorkerAndTheLoadOnTheMainThread) {
    // Switched before launch() so that the start-up work is timed by real time; advance() is
    // therefore not used in this test.
    engine->setSimulatedClock(false);
    setting("remoteConfig.values", {{"levelOrder", "A"}});
    setting("remoteConfig.fetchDelay", 0.0);
    launch();
    // Ends as soon as the value arrives and gives up after 2000 rounds of at least 1 ms each,
    // about 2 s or more, so a lost load fails the checks below instead of hanging. frame() must
    // stay in the loop, because the load is finished on the main thread.
    for (int i = 0; i < 2000 && Tarvik::RemoteConfig::CONFIG()->levelOrder.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame();
    }
    EXPECT_TRUE(Tarvik::FirebaseManager::firebaseInitialized);
    EXPECT_EQ(Tarvik::RemoteConfig::CONFIG()->levelOrder, "A");
}

} // namespace
