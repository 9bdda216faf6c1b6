// The session logger against a real Socket.IO v4 server (tests/socketio_server.js --session).
#include "sdk/session/ServerLogger.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../support/NodeServer.h"
#include "platform/engine/Engine.h"
#include "platform/net/Crypto.h"
#include "platform/net/SocketIoClient.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Settings.h"
#include "sdk/session/EncryptUtils.h"
#include "sdk/session/JsonFields.h"
#include "sdk/session/RemotePref.h"

using namespace mk;
using namespace mk::session;
using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// Short reconnect delays let a test that loses its server get back within the waits below. The
// logger and the observing client both use them.
SocketIoOptions fastOptions() {
    SocketIoOptions o;
    o.reconnectDelay = 50ms;
    o.reconnectDelayMax = 200ms;
    o.connectTimeout = 3s;
    return o;
}

// Runs step, then tests done, about every 5 ms until the limit. The clock is read only between
// rounds, so a slow done, such as one that asks the server for a dump, can carry the call past its
// limit.
bool waitFor(const std::function<void()>& step, const std::function<bool()>& done,
             std::chrono::milliseconds limit = 5000ms) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        step();
        if (done()) return true;
        std::this_thread::sleep_for(5ms);
    }
    // One more round after the deadline, so that something that arrived during the last sleep
    // still counts.
    step();
    return done();
}

// One application launch: a fresh engine with the session logger on a root object.
struct Launch {
    std::unique_ptr<Engine> engine;
    // Owned by the engine through its root object, so it is valid only as long as this Launch.
    ServerLogger* logger = nullptr;

    Launch() {
        RemotePref::Reset(); // a new process reads the stored record again
        engine = std::make_unique<Engine>();
        logger = engine->createObject("Session")->addComponent<ServerLogger>();
        // Options and properties are set before the first frame runs. The property names come back
        // as "properties" in the "init_session" event.
        logger->options = fastOptions();
        logger->userProperties = {"coins"};
    }
    // Each frame advances the engine by a fixed 1/60 s whatever the real time spent, so 30 frames
    // are 0.5 s of engine time even when they run at once.
    void frame() { engine->frame(1.0 / 60); }
    bool until(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        return waitFor([this] { frame(); }, done, limit);
    }
};

class ServerLoggerTest : public ::testing::Test {
  protected:
    // A skip or a failed assertion here keeps the test body from running, but TearDown still runs
    // and so has to cope with members that were never set.
    void SetUp() override {
        if (!mk::testing::haveNode())
            GTEST_SKIP() << "node or the socket.io package is missing (run `cd tests && npm install`)";
        Log::setStderrLevel(LogLevel::Warning);
        port_ = startServer();
        ASSERT_GT(port_, 0);
        // New stores for each test make the first launch count 1 and leave no token from an
        // earlier test. They must be in place before a Launch is built, and the address needs the
        // port of the started server.
        PrefStore::setCurrent(std::make_unique<PrefStore>());
        Settings::setCurrent(std::make_unique<Settings>());
        Settings::current().set("session.serverAddress", "ws://127.0.0.1:" + std::to_string(port_));
        Settings::current().set("app.packageName", "org.example.makeover");
    }
    // Launches are locals of the test body and are gone by now. The cached record is dropped
    // before the store it was read from.
    void TearDown() override {
        observer_.reset();
        RemotePref::Reset();
        PrefStore::setCurrent(nullptr);
        Settings::setCurrent(nullptr);
    }

    // Returns the port the server listens on. Port 0 passes no --port argument; a restart passes
    // the earlier port, because the address in the settings does not change.
    int startServer(int port = 0) {
        std::vector<std::string> args = {"--session", "--ping-interval", "150",  "--ping-timeout",
                                         "150",       "--lifetime",      "20000"};
        if (port) {
            args.push_back("--port");
            args.push_back(std::to_string(port));
        }
        return server_.start(args);
    }

    // What the server has recorded: {queries: [...], events: [{event, args, keys}]}.
    json dump() {
        // The observer is a second connection of its own, opened on first use, so looking at the
        // record does not go through the logger under test. A test that stops the server resets
        // it, and the next dump connects afresh.
        if (!observer_) {
            observer_ =
                std::make_unique<SocketIoClient>("ws://127.0.0.1:" + std::to_string(port_), fastOptions());
            observer_->on("dump", [this](const json& args) {
                lastDump_ = args.at(0);
                ++dumps_;
            });
            observer_->open();
        }
        // A reply is recognised by the counter moving, not by its content, since two dumps may be
        // equal. The callback that moves it runs while the observer is polled.
        int before = dumps_;
        observer_->emit("dump", json::object());
        bool got = waitFor([this] { observer_->poll(); }, [&] { return dumps_ > before; });
        // The failure does not end the test. The previous dump is returned, or a null value if
        // there was none, over which the callers' loops simply find no events.
        if (!got) ADD_FAILURE() << "no dump reply";
        return lastDump_;
    }
    // The recorded events of one name, in arrival order.
    std::vector<json> events(const std::string& name) {
        std::vector<json> out;
        json d = dump();
        for (const auto& e : d["events"])
            if (e["event"] == name) out.push_back(e);
        return out;
    }
    // Runs frames of `launch` until the server has recorded `count` events named `name`.
    std::vector<json> awaitEvents(Launch& launch, const std::string& name, size_t count) {
        std::vector<json> found;
        launch.until([&] {
            found = events(name);
            return found.size() >= count;
        });
        return found;
    }

    mk::testing::NodeServer server_;
    int port_ = 0;
    std::unique_ptr<SocketIoClient> observer_;
    json lastDump_;
    int dumps_ = 0;
};

// Pass the number taken from Log::lastNumber() before the action, so that lines from earlier steps
// do not match.
bool logMentions(int64_t since, const std::string& text) {
    for (const auto& line : Log::since(since))
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

} // namespace

TEST_F(ServerLoggerTest, EachLaunchAnnouncesItselfAndTheTokenIsKeptScrambled) {
    int64_t logStart = Log::lastNumber();
    {
        // The scope ends the first engine before the second launch starts, while the preference
        // store lives on, as it would between two runs of the application.
        Launch first;
        auto inits = awaitEvents(first, "init_session", 1);
        ASSERT_EQ(inits.size(), 1u);
        const json& m = inits[0]["args"][0];
        // "keys" is an array, so this checks the order in which the fields were sent. A json
        // object would not show it, because it sorts its keys.
        EXPECT_EQ(inits[0]["keys"],
                  json({"accessToken", "platform", "version", "timeZone", "advertId", "remoteConfigId",
                        "launchCount", "packageName", "appId", "properties"}));
        EXPECT_TRUE(m["accessToken"].is_null());
        EXPECT_EQ(m["launchCount"], 1);
        EXPECT_EQ(m["platform"], 4);
        EXPECT_EQ(m["version"], 1);
        EXPECT_EQ(m["appId"], 1);
        EXPECT_EQ(m["packageName"], "org.example.makeover");
        EXPECT_EQ(m["properties"], json({"coins"}));
        EXPECT_TRUE(m["timeZone"].is_string());
        // The server records the event before its reply reaches the client, so more frames are
        // needed until the token is in.
        ASSERT_TRUE(first.until(
            [] { return RemotePref::Instance().AccessToken == std::optional<std::string>("tok-1"); }));
        ASSERT_TRUE(RemotePref::Instance().UserInfo.has_value());
        EXPECT_EQ(RemotePref::Instance().UserInfo->GetIntProperty("coins", 0), 40);
    }

    // The stored record is scrambled under the configured key, and so is its preference key.
    std::string key = Settings::current().get("session.scrambleKey", "");
    // The fixture sets no scramble key, so this one has to come with a new Settings object.
    ASSERT_EQ(key.size(), 20u);
    std::string prefKey = Crypto::scramble(key, "remote_pref");
    std::string raw = PrefStore::current().getString(prefKey);
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw.find("tok-1"), std::string::npos);
    json stored = json::parse(Crypto::unscramble(key, raw));
    EXPECT_EQ(stored["AccessToken"], "tok-1");
    EXPECT_EQ(stored["LaunchCount"], 1);

    {
        Launch second;
        auto inits = awaitEvents(second, "init_session", 2);
        // The server kept running, so its record spans both launches and index 1 belongs to the
        // second. That launch sends the stored "tok-1" and then receives "tok-2" in its place.
        ASSERT_EQ(inits.size(), 2u);
        EXPECT_EQ(inits[1]["args"][0]["accessToken"], "tok-1");
        EXPECT_EQ(inits[1]["args"][0]["launchCount"], 2);
        ASSERT_TRUE(second.until(
            [] { return RemotePref::Instance().AccessToken == std::optional<std::string>("tok-2"); }));
    }
    EXPECT_TRUE(logMentions(logStart, "OnInitSession: "));
    // The handler's name is logged, but neither a token nor the server address may appear in the
    // log.
    EXPECT_FALSE(logMentions(logStart, "tok-"));
    EXPECT_FALSE(logMentions(logStart, "ws://"));
}

TEST_F(ServerLoggerTest, GoingToTheBackgroundReportsTheSessionTime) {
    Launch launch;
    ASSERT_EQ(awaitEvents(launch, "init_session", 1).size(), 1u);
    for (int i = 0; i < 30; ++i)
        launch.frame();
    // No frame runs between this reading and the two calls below, so both reports must carry this
    // same time, although they are collected many frames later.
    float before = launch.logger->sessionTime;
    EXPECT_GT(before, 0.4f);
    launch.engine->sendApplicationFocus(false);
    launch.engine->sendApplicationPause(true);
    auto sessions = awaitEvents(launch, "game_session", 2);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0]["keys"], json({"sessionTime", "launchCount", "sessionId", "actions"}));
    EXPECT_EQ(sessions[0]["args"][0]["sessionTime"], sessions[1]["args"][0]["sessionTime"]);
    EXPECT_NEAR(sessions[0]["args"][0]["sessionTime"].get<double>(), before, 1e-4);
    // Both reports left before a reply had been handled, so there was no session id to send yet.
    EXPECT_TRUE(sessions[0]["args"][0]["sessionId"].is_null());
    EXPECT_EQ(sessions[0]["args"][0]["launchCount"], 1);
    EXPECT_EQ(sessions[0]["args"][0]["actions"], json::array());

    // Both replies are in (one per "game_session"); the later one names the session from now on.
    ASSERT_TRUE(
        launch.until([&] { return launch.logger->sessionId == std::optional<std::string>("game-2"); }));
    launch.engine->sendApplicationFocus(true); // coming back sends nothing
    launch.engine->sendApplicationPause(false);
    launch.engine->sendApplicationFocus(false);
    sessions = awaitEvents(launch, "game_session", 3);
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[2]["args"][0]["sessionId"], "game-2");
}

TEST_F(ServerLoggerTest, ForwardsEventsAsLogMapsAndRefusesBadParameterLists) {
    Launch launch;
    // Waits for the connection first, since events logged without one are held back instead of
    // sent.
    ASSERT_TRUE(launch.until([&] { return launch.logger->IsConnected(); }));
    int64_t logStart = Log::lastNumber();
    auto& logger = *launch.logger;
    using Tarvik::KeyValues;
    // Three lists that must not arrive: "b" has no value, "a" appears twice, and the last is
    // empty. They are logged before the good ones, so if sent they would show up ahead of
    // "log_play" and break the checks on logs[0] and the count of two.
    logger.Log("odd", KeyValues{"a", "1", "b"});
    logger.Log("twice", KeyValues{"a", "1", "a", "2"});
    logger.Log("empty", KeyValues{});
    // Through the logger interface, as the SDK's fan-out calls it: values in their text form.
    logger.Log("log_play",
               KeyValues{std::string("levelName"), std::string("Mermaid"), std::string("isFinishedThisLevel"),
                         true, std::string("countPlay"), 3, std::string("state"), std::string("WIN")});
    // Three pairs, of which only the first is complete: a pair with a null key or a null value is
    // left out and the rest is still sent, giving {"kept": "yes", "event": "gaps"}.
    logger.Log("gaps", {"kept", "yes", std::nullopt, "x", "noValue", std::nullopt});
    logger.UpdateProperty({"coins", "50"});
    auto logs = awaitEvents(launch, "log", 2);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0]["keys"], json({"levelName", "isFinishedThisLevel", "countPlay", "state", "event"}));
    EXPECT_EQ(logs[0]["args"][0], json({{"levelName", "Mermaid"},
                                        {"isFinishedThisLevel", "True"},
                                        {"countPlay", "3"},
                                        {"state", "WIN"},
                                        {"event", "log_play"}}));
    EXPECT_EQ(logs[1]["args"][0], json({{"kept", "yes"}, {"event", "gaps"}}));
    auto updates = events("update_property");
    ASSERT_EQ(updates.size(), 1u);
    // The flat list {"coins", "50"} is sent as an object of pairs, beside an empty "properties"
    // array.
    EXPECT_EQ(updates[0]["args"][0], json({{"keyValues", {{"coins", "50"}}}, {"properties", json::array()}}));
    EXPECT_TRUE(logMentions(logStart, "\"odd\" not sent"));
    EXPECT_TRUE(logMentions(logStart, "\"a\" is given twice"));
}

TEST_F(ServerLoggerTest, ReconnectsAfterAServerRestartAndSendsWhatWasKept) {
    Launch launch;
    ASSERT_TRUE(launch.until([&] { return launch.logger->IsConnected(); }));
    // Kept now because the next connection gets a different id; the end of the test looks for this
    // one in the handshake query.
    std::string previousId = launch.logger->SocketManager()->id();
    ASSERT_FALSE(previousId.empty());

    observer_.reset();
    server_.stop();
    // The loss is noticed only while frames run. Logging before that would not test the held list.
    ASSERT_TRUE(launch.until([&] { return !launch.logger->IsConnected(); }));
    launch.logger->Log("during_outage", Tarvik::KeyValues{"n", "1"});
    launch.logger->Log("during_outage", Tarvik::KeyValues{"n", "2"});
    EXPECT_EQ(launch.logger->listEventLogOffline.size(), 2u);
    ASSERT_EQ(startServer(port_), port_);

    ASSERT_TRUE(launch.until([&] { return launch.logger->IsConnected(); }, 8000ms));
    EXPECT_TRUE(launch.logger->listEventLogOffline.empty());
    std::vector<json> seen;
    // The restarted server begins with an empty record, so exactly three events are expected: the
    // handshake, then the held events in the order they were logged. The observer's own "dump"
    // requests are recorded too and are filtered out.
    launch.until([&] {
        seen.clear();
        json d = dump();
        for (const auto& e : d["events"])
            if (e["event"] != "dump") seen.push_back(e);
        return seen.size() >= 3;
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0]["event"], "init_session");
    // A reconnection is not a new launch, so the count stays at 1.
    EXPECT_EQ(seen[0]["args"][0]["launchCount"], 1);
    EXPECT_EQ(seen[1]["args"][0], json({{"n", "1"}, {"event", "during_outage"}}));
    EXPECT_EQ(seen[2]["args"][0], json({{"n", "2"}, {"event", "during_outage"}}));
    bool carried = false;
    json d = dump();
    // The observer's connections and first-time handshakes are listed as well, so one query with
    // the old id is enough.
    for (const auto& q : d["queries"])
        carried = carried || (q.contains("session") && q["session"] == previousId);
    EXPECT_TRUE(carried) << "the reconnection handshake carries the previous socket id";
}

TEST_F(ServerLoggerTest, DropsRepliesThatDoNotDecodeAndKeepsWorking) {
    Launch launch;
    // The genuine reply has to be in first, so that the later check can show that the malformed
    // one did not replace "tok-1".
    ASSERT_TRUE(launch.until([] { return RemotePref::Instance().AccessToken.has_value(); }));
    int64_t logStart = Log::lastNumber();
    int boards = 0;
    launch.logger->OnLeaderBoard.push_back([&](const SCLeaderBoard& r) { boards += r.leaderBoardId; });
    // The frames are Socket.IO event packets (prefix 42) with a wrong type in one field: a number
    // for the token and a string for a rank. The log lines expected below give the path to that
    // field, including the array index.
    launch.logger->Send("raw",
                        nlohmann::ordered_json{{"frames",
                                                {R"(42["init_session",{"accessToken":5}])",
                                                 R"(42["leader_board",{"userInfos":[{"rank":"x"}]}])"}}});
    // A proper request after the two bad replies; its answer with board 7 shows that the
    // connection and the handlers still work.
    launch.logger->GetLeaderBoard(7, 0, 10, {});
    ASSERT_TRUE(launch.until([&] { return boards == 7; }));
    EXPECT_EQ(RemotePref::Instance().AccessToken, std::optional<std::string>("tok-1"));
    EXPECT_TRUE(logMentions(logStart, "SCInitSession.accessToken: expected a string"));
    EXPECT_TRUE(logMentions(logStart, "SCLeaderBoard.userInfos[0].rank: expected an integer"));
    EXPECT_TRUE(logMentions(logStart, "ReceiveLeaderBoard: "));
}

namespace {

struct Echo {
    int n = 0;
    static Echo fromJson(const json& j) {
        JsonFields f(j, "Echo");
        return Echo{f.int32("n")};
    }
};

// A receiver of its own beside the logger: a named event and the connection state.
struct EchoReceiver : SocketReceiver {
    std::vector<int> echoes;
    std::vector<ConnectionEvents> states;
    void socketHandlers(SocketHandlerTable& t) override {
        t.on<Echo>("echo", [this](const Echo& e) { echoes.push_back(e.n); });
        t.onConnection([this](ConnectionEvents e) { states.push_back(e); });
    }
};

} // namespace

TEST_F(ServerLoggerTest, ReceiversRegisterTheirHandlersByEventName) {
    Launch launch;
    ASSERT_TRUE(launch.until([&] { return launch.logger->IsConnected(); }));
    EchoReceiver receiver;
    launch.logger->Register(&receiver);
    // If the second call added the handlers again, one echo would be stored twice and the
    // comparison with {1} would fail.
    launch.logger->Register(&receiver); // once only
    launch.logger->Send("echo", nlohmann::ordered_json{{"n", 1}});
    ASSERT_TRUE(launch.until([&] { return receiver.echoes.size() == 1; }));
    EXPECT_EQ(receiver.echoes, std::vector<int>{1});

    launch.logger->Send("kick", nlohmann::ordered_json::object());
    // The receiver was registered while already connected, so the first state it hears is the loss
    // caused by "kick", followed by the return.
    ASSERT_TRUE(launch.until([&] { return receiver.states.size() >= 2 && launch.logger->IsConnected(); }));
    EXPECT_EQ(receiver.states[0], ConnectionEvents::Disconnected);
    EXPECT_EQ(receiver.states[1], ConnectionEvents::Connected);

    launch.logger->UnRegister(&receiver);
    launch.logger->Send("echo", nlohmann::ordered_json{{"n", 2}});
    // The marker is sent after the second echo on the same connection, so once it is recorded the
    // server has had the echo too. The ten frames after it give a reply the chance to arrive
    // before the list is checked for being unchanged.
    launch.logger->Log("marker", Tarvik::KeyValues{"k", "v"});
    ASSERT_EQ(awaitEvents(launch, "log", 1).size(), 1u);
    for (int i = 0; i < 10; ++i)
        launch.frame();
    EXPECT_EQ(receiver.echoes, std::vector<int>{1});
    EXPECT_EQ(events("init_session").size(), 2u); // the first connection and the one after the kick
}
