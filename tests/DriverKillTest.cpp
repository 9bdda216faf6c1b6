// The preference store survives a killed process: a driver writes preferences (prefs.set) and level
// progress (finishing steps of the fixture level) and is killed with SIGKILL at a random moment, over
// and over on the same data folder. After each kill the store must open clean (nothing set aside) and
// hold every write the driver had answered.
//
// MAKEOVER_KILL_ROUNDS sets the number of kills (default 50; scripts/kill-test.sh runs 1000) and
// MAKEOVER_KILL_SEED the random seed (default: from the clock; a failure prints it).
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

using Clock = std::chrono::steady_clock;

// A driver process with pipes to its standard input and output.
class DriverProcess {
  public:
    DriverProcess(const fs::path& dataDir, const fs::path& settings) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            std::string data = dataDir.string(), set = settings.string(),
                        assets = std::string(MAKEOVER_TESTS_DIR) + "/fixtures/level";
            ::execl(MAKEOVER_BINARY, MAKEOVER_BINARY, "drive", "--data-dir", data.c_str(), "--settings",
                    set.c_str(), "--assets", assets.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toDriver_ = in[1];
        fromDriver_ = out[0];
    }
    ~DriverProcess() {
        kill();
        if (toDriver_ >= 0) ::close(toDriver_);
        if (fromDriver_ >= 0) ::close(fromDriver_);
    }
    bool started() const { return pid_ > 0; }

    bool send(const json& cmd) {
        std::string line = cmd.dump() + "\n";
        return ::write(toDriver_, line.data(), line.size()) == ssize_t(line.size());
    }
    // The next answer line, or nothing when `deadline` comes first or the driver is gone.
    std::optional<std::string> answer(Clock::time_point deadline) {
        while (true) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd p{fromDriver_, POLLIN, 0};
            if (::poll(&p, 1, int(left)) <= 0) continue;
            char buf[4096];
            ssize_t n = ::read(fromDriver_, buf, sizeof buf);
            if (n <= 0) return std::nullopt;
            buffer_.append(buf, size_t(n));
        }
    }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // After the kill: the answers that were already written (the pipe keeps them).
    std::vector<std::string> remainingAnswers() {
        std::vector<std::string> lines;
        while (auto line = answer(Clock::now() + std::chrono::milliseconds(200)))
            lines.push_back(*line);
        return lines;
    }

  private:
    pid_t pid_ = -1;
    int toDriver_ = -1;
    int fromDriver_ = -1;
    std::string buffer_;
};

using Value = std::variant<std::string, int32_t, float>;

// What a key may hold after a kill: its last answered value, or the value of a write that was sent
// but not answered (for progress, that next value is not known beforehand: any text).
struct Expected {
    std::optional<Value> value; // nothing: the key had no answered write yet (it may be absent)
    std::optional<Value> pending;
    bool pendingUnknown = false;
};

bool holds(const mk::PrefStore& store, const std::string& key, const Value& v) {
    if (auto* s = std::get_if<std::string>(&v))
        return store.typeOf(key) == mk::PrefType::String && store.getString(key) == *s;
    if (auto* i = std::get_if<int32_t>(&v))
        return store.typeOf(key) == mk::PrefType::Int && store.getInt(key) == *i;
    return store.typeOf(key) == mk::PrefType::Float && store.getFloat(key) == std::get<float>(v);
}

std::string describe(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    return std::to_string(std::get<float>(v));
}

int envInt(const char* name, int def) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : def;
}

} // namespace

TEST(DriverKill, AcknowledgedWritesSurviveSigkill) {
    const int rounds = envInt("MAKEOVER_KILL_ROUNDS", 50);
    const unsigned seed = unsigned(envInt("MAKEOVER_KILL_SEED", int(::time(nullptr) & 0x7fffffff)));
    SCOPED_TRACE("MAKEOVER_KILL_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    fs::path dir = fs::temp_directory_path() / ("mk-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path settings = dir / "settings.json";
    std::ofstream(settings) << "{}\n";
    const std::string storeFile = (dir / "data" / mk::PrefStore::kFileName).string();
    mk::Log::setStderr(false);

    std::map<std::string, Expected> expected;
    int acknowledged = 0, checked = 0, lost = 0, damaged = 0, killedDuringStart = 0;
    auto intValue = [&] {
        static const int32_t edges[] = {0, -1, 1, INT32_MAX, INT32_MIN};
        return rng() % 4 == 0 ? edges[rng() % 5] : int32_t(rng());
    };
    for (int round = 0; round < rounds; ++round) {
        DriverProcess driver(dir / "data", settings);
        ASSERT_TRUE(driver.started());
        // The kill comes at a random moment: one time in five during start-up, otherwise while the driver
        // loads the level and writes (counted from its first answer, however slow the build starts).
        const bool duringStart = rng() % 5 == 0;
        auto killAt = Clock::now() + std::chrono::milliseconds(duringStart ? rng() % 300 : 60000);
        bool playing = false;
        int step = 0; // 0 start, 1 load, then writes
        std::optional<std::pair<std::string, Value>> inFlight;
        bool progressInFlight = false;
        auto settle = [&](const std::string& answerLine) {
            json a = json::parse(answerLine, nullptr, false);
            if (inFlight) {
                if (a.is_object() && a.value("ok", false)) {
                    expected[inFlight->first] = {inFlight->second, std::nullopt, false};
                    ++acknowledged;
                } else {
                    ADD_FAILURE() << "write refused: " << answerLine;
                }
                inFlight.reset();
            } else if (a.is_object() && a.contains("value") && a.value("exists", false) &&
                       a["value"].is_string()) {
                // The progress read after finishing a step: what the store holds now.
                expected["AlphaProgress"] = {a["value"].get<std::string>(), std::nullopt, false};
                ++acknowledged;
                progressInFlight = false;
            } else if (a.is_object() && a.contains("scene") && a["scene"] == "GameScene") {
                playing = true;
            }
        };
        while (Clock::now() < killAt) {
            json cmd;
            if (step == 0) {
                cmd = {{"cmd", "start"}, {"scene", "MenuScene"}};
            } else if (step == 1) {
                cmd = {{"cmd", "load"}, {"scene", "GameScene"}, {"level", "Alpha"}};
            } else if (step == 2) {
                cmd = {{"cmd", "frames"}, {"n", 2}};
            } else if (playing && rng() % 4 == 0) {
                // Finish a step (the level writes its progress during the next frame), then read it.
                for (const json& c :
                     {json{{"cmd", "tap"}, {"object", "FinishStep"}}, json{{"cmd", "frames"}, {"n", 1}}}) {
                    if (!driver.send(c)) break;
                    progressInFlight = true;
                    if (auto line = driver.answer(killAt))
                        settle(*line);
                    else
                        break;
                }
                cmd = {{"cmd", "prefs.get"}, {"key", "AlphaProgress"}};
            } else {
                std::string key = "kill." + std::to_string(rng() % 24);
                Value v;
                switch (rng() % 3) {
                case 0:
                    v = "text " + std::to_string(rng()) + (rng() % 2 ? " \u00e9\u4e2d" : "");
                    cmd = {{"cmd", "prefs.set"},
                           {"key", key},
                           {"type", "string"},
                           {"value", std::get<std::string>(v)}};
                    break;
                case 1:
                    v = intValue();
                    cmd = {
                        {"cmd", "prefs.set"}, {"key", key}, {"type", "int"}, {"value", std::get<int32_t>(v)}};
                    break;
                default:
                    v = float(int32_t(rng() % 200000) - 100000) / 64.0f;
                    cmd = {
                        {"cmd", "prefs.set"}, {"key", key}, {"type", "float"}, {"value", std::get<float>(v)}};
                    break;
                }
                inFlight = std::pair{key, v};
                expected[key].pending = v;
            }
            ++step;
            if (Clock::now() >= killAt || !driver.send(cmd)) break;
            auto line = driver.answer(killAt);
            if (!line) break;
            settle(*line);
            if (step == 1 && !duringStart) killAt = Clock::now() + std::chrono::milliseconds(rng() % 500);
        }
        if (step <= 2) ++killedDuringStart;
        driver.kill();
        for (const std::string& line : driver.remainingAnswers())
            settle(line);
        if (progressInFlight) expected["AlphaProgress"].pendingUnknown = true;

        // The store opens clean and holds what was answered.
        {
            int64_t mark = mk::Log::lastNumber();
            mk::PrefStore store(storeFile);
            if (store.setAsidePath() || store.inMemory()) {
                ++damaged;
                std::string why;
                for (auto& l : mk::Log::since(mark))
                    why += l.text + "\n";
                ADD_FAILURE() << "round " << round << ": the store did not open clean\n" << why;
                break;
            }
            for (auto it = expected.begin(); it != expected.end();) {
                auto& [key, e] = *it;
                ++checked;
                bool ok = (e.value && holds(store, key, *e.value)) ||
                          (e.pending && holds(store, key, *e.pending)) ||
                          (e.pendingUnknown && store.typeOf(key) == mk::PrefType::String) ||
                          (!e.value && !store.hasKey(key));
                if (!ok) {
                    ++lost;
                    ADD_FAILURE() << "round " << round << ": " << key << " should hold "
                                  << (e.value ? describe(*e.value) : std::string("nothing"))
                                  << (e.pending ? " or " + describe(*e.pending) : std::string());
                }
                // From here on the key holds what the store has now.
                if (!store.hasKey(key)) {
                    it = expected.erase(it);
                    continue;
                }
                if (store.typeOf(key) == mk::PrefType::String)
                    e.value = store.getString(key);
                else if (store.typeOf(key) == mk::PrefType::Int)
                    e.value = store.getInt(key);
                else
                    e.value = store.getFloat(key);
                e.pending.reset();
                e.pendingUnknown = false;
                ++it;
            }
        }
        if (lost > 0) break;
    }
    mk::Log::setStderr(true);
    std::printf("kill test: %d kills (%d during start-up), %d acknowledged writes, %d checks, %d lost, "
                "%d damaged stores\n",
                rounds, killedDuringStart, acknowledged, checked, lost, damaged);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(damaged, 0);
    EXPECT_GT(acknowledged, 0);
    fs::remove_all(dir);
}
