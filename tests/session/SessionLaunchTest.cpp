// The session service joined to a real launch: the program's driver plays the shipped start-up scene
// (which holds the session logger) and a test level to its end, against the Socket.IO test peer. The
// service hears the finished level's play event as "log" with its map; after the service restarts,
// the handshake "init_session" arrives before what was held while it was down.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "../support/NodeServer.h"
#include "platform/net/SocketIoClient.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// `makeover drive` with a pipe each way: one command line in, one answer line out.
class DriverProcess {
  public:
    bool start(const fs::path& dir, const fs::path& assets) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            int err = ::open((dir / "stderr.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, 2);
            for (int fd : {in[0], in[1], out[0], out[1]})
                close(fd);
            std::string bin = MAKEOVER_BINARY, data = (dir / "data").string(), a = assets.string(),
                        settings = (dir / "settings.json").string();
            execl(bin.c_str(), bin.c_str(), "drive", "--data-dir", data.c_str(), "--assets", a.c_str(),
                  "--settings", settings.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = fdopen(out[0], "r");
        return pid_ > 0 && out_;
    }
    ~DriverProcess() {
        if (in_ >= 0) close(in_);
        if (out_) fclose(out_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    json send(const json& command) {
        std::string line = command.dump() + "\n";
        if (write(in_, line.data(), line.size()) != ssize_t(line.size())) return json();
        std::string answer;
        char buf[4096];
        while (answer.empty() || answer.back() != '\n') {
            if (!fgets(buf, sizeof buf, out_)) break;
            answer += buf;
        }
        json j = json::parse(answer, nullptr, false);
        return j.is_discarded() ? json() : j;
    }

  private:
    pid_t pid_ = -1;
    int in_ = -1;
    FILE* out_ = nullptr;
};

class SessionLaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!mk::testing::haveNode())
            GTEST_SKIP() << "node or the socket.io package is missing (run `cd tests && npm install`)";
        dir_ = fs::temp_directory_path() / ("mk-session-launch-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "assets" / "Scenes");
        // The test level's content and scenes over the shipped assets (the start-up scene, its art, the
        // SDK configuration): a folder of the level's wins over the shipped one of that name.
        fs::path level = fs::path(MAKEOVER_TESTS_DIR) / "fixtures" / "level";
        fs::path shipped = fs::path(MAKEOVER_TESTS_DIR).parent_path() / "assets";
        for (const fs::path& from : {level, shipped})
            for (auto& e : fs::directory_iterator(from)) {
                fs::path to = dir_ / "assets" / e.path().filename();
                if (e.path().filename() != "Scenes" && !fs::exists(to)) fs::create_symlink(e.path(), to);
            }
        for (auto& e : fs::directory_iterator(level / "Scenes"))
            fs::create_symlink(e.path(), dir_ / "assets" / "Scenes" / e.path().filename());
        fs::create_symlink(shipped / "Scenes" / "Splash.json", dir_ / "assets" / "Scenes" / "Splash.json");
        port_ = startServer();
        ASSERT_GT(port_, 0);
        std::ofstream(dir_ / "settings.json")
            << json{{"session", {{"serverAddress", "ws://127.0.0.1:" + std::to_string(port_)}}}}.dump();
        ASSERT_TRUE(driver_.start(dir_, dir_ / "assets"));
    }
    void TearDown() override {
        observer_.reset();
        server_.stop();
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
    }

    int startServer(int port = 0) {
        std::vector<std::string> args = {"--session", "--ping-interval", "200",  "--ping-timeout",
                                         "200",       "--lifetime",      "30000"};
        if (port) {
            args.push_back("--port");
            args.push_back(std::to_string(port));
        }
        return server_.start(args);
    }

    // The events the service has recorded since it started, in arrival order (object keys in the
    // order they came).
    std::vector<ordered_json> recorded() {
        if (!observer_) {
            mk::SocketIoOptions o;
            o.reconnectDelay = 50ms;
            o.reconnectDelayMax = 200ms;
            observer_ = std::make_unique<mk::SocketIoClient>("ws://127.0.0.1:" + std::to_string(port_), o);
            observer_->on("dump", [this](const json& args) {
                lastDump_ = ordered_json::parse(args.at(0).dump());
                ++dumps_;
            });
            observer_->open();
        }
        int before = dumps_;
        observer_->emit("dump", json::object());
        auto until = std::chrono::steady_clock::now() + 3s;
        while (dumps_ == before && std::chrono::steady_clock::now() < until) {
            observer_->poll();
            std::this_thread::sleep_for(5ms);
        }
        std::vector<ordered_json> out;
        if (dumps_ == before) return out;
        for (const auto& e : lastDump_["events"])
            if (e["event"] != "dump") out.push_back(e);
        return out;
    }

    // Runs driver frames in real time until done() holds (the network runs on real time).
    bool playUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 8000ms) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            driver_.send({{"cmd", "frames"}, {"n", 1}});
            if (done()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return done();
    }
    bool sessionConnected() {
        json s = driver_.send({{"cmd", "sdk.state"}});
        return s.contains("session") && s["session"].value("connected", false);
    }

    fs::path dir_;
    mk::testing::NodeServer server_;
    int port_ = 0;
    DriverProcess driver_;
    std::unique_ptr<mk::SocketIoClient> observer_;
    ordered_json lastDump_;
    int dumps_ = 0;
};

std::vector<ordered_json> named(const std::vector<ordered_json>& events, const std::string& name) {
    std::vector<ordered_json> out;
    for (const auto& e : events)
        if (e["event"] == name) out.push_back(e);
    return out;
}

} // namespace

TEST_F(SessionLaunchTest, FinishedLevelReachesTheServiceAndTheHandshakeLeadsAfterARestart) {
    ASSERT_EQ(driver_.send({{"cmd", "start"}})["scene"], "Splash");
    ASSERT_TRUE(playUntil([&] { return !named(recorded(), "init_session").empty(); }))
        << "the start-up scene's session logger connects";
    // The splash hands over to the menu; the test level is played to its last step.
    driver_.send({{"cmd", "wait"}, {"seconds", 3.5}});
    ASSERT_EQ(driver_.send({{"cmd", "state"}})["scene"], "MenuScene");
    driver_.send({{"cmd", "prefs.set"}, {"key", "AlphaProgress"}, {"type", "string"}, {"value", "2_3"}});
    ASSERT_EQ(driver_.send({{"cmd", "load"}, {"scene", "GameScene"}, {"level", "Alpha"}})["scene"],
              "GameScene");
    driver_.send({{"cmd", "frames"}, {"n", 1}});
    ASSERT_EQ(driver_.send({{"cmd", "tap"}, {"object", "FinishStep"}})["ok"], true);
    int countPlay = driver_.send({{"cmd", "sdk.state"}})["countPlay"].get<int>();

    std::vector<ordered_json> logs;
    ASSERT_TRUE(playUntil([&] {
        logs.clear();
        for (const auto& e : named(recorded(), "log"))
            if (e["args"][0].value("event", "") == "log_play") logs.push_back(e);
        return !logs.empty();
    })) << "the finished level's play event reaches the service";
    // The map, in the order the service received it.
    EXPECT_EQ(logs.back()["keys"],
              json::array({"levelName", "isFinishedThisLevel", "countPlay", "state", "event"}));
    EXPECT_EQ(json(logs.back()["args"][0]), (json{{"levelName", "Alpha"},
                                                  {"isFinishedThisLevel", "True"},
                                                  {"countPlay", std::to_string(countPlay)},
                                                  {"state", "WIN"},
                                                  {"event", "log_play"}}));

    // The service goes away; what the game sends meanwhile is held, and the next handshake leads.
    observer_.reset();
    server_.stop();
    ASSERT_TRUE(playUntil([&] { return !sessionConnected(); }));
    driver_.send({{"cmd", "app.pause"}, {"paused", true}}); // a "game_session" report
    driver_.send({{"cmd", "app.pause"}, {"paused", false}});
    driver_.send({{"cmd", "wait"}, {"seconds", 3.5}}); // past the play event's 3-second throttle
    driver_.send({{"cmd", "sdk.logPlay"}, {"state", "PLAY"}, {"params", {"levelName", "Alpha"}}});
    EXPECT_EQ(driver_.send({{"cmd", "sdk.state"}})["session"]["heldEvents"], 1);
    ASSERT_EQ(startServer(port_), port_);
    std::vector<ordered_json> after;
    ASSERT_TRUE(playUntil([&] {
        after = recorded();
        return !named(after, "game_session").empty() && !named(after, "log").empty();
    })) << "the held events arrive once the service is back: "
        << ordered_json(after).dump();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front()["event"], "init_session") << ordered_json(after).dump();
}
