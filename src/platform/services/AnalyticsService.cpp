/*
 * Records analytics events locally and plays the part of a remote-configuration service fed from
 * the settings. A dependency check on a worker thread marks the service as running and remembers
 * the engine; fetchAndActivate() then posts to that engine, waits on a real-time timer and swaps
 * in the new active values. Lookups read the active values first and the defaults second. These
 * maps and flags sit in one State behind a mutex, which is released before a caller's callback
 * runs, so callbacks may call back in.
 */
#include "platform/services/AnalyticsService.h"

#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/RealtimeTimers.h"
#include "platform/services/OutsideEvents.h"
#include "platform/storage/Log.h"
#include "platform/storage/Settings.h"

namespace mk {
namespace {

// The mutex guards the maps, running and engine. The worker handle is used without it, so
// starting, waiting and reset() must not overlap on different threads.
struct State {
    std::mutex mutex;
    std::thread worker;
    std::map<std::string, std::string> active;
    std::map<std::string, std::string> defaults;
    bool running = false;     // a dependency check has succeeded: the remote-config part exists
    Engine* engine = nullptr; // the engine that asked for the check (main-thread posts go there)
    ~State() {
        // Destroying a std::thread that is still joinable ends the process, so a last check is
        // joined at exit.
        if (worker.joinable()) worker.join();
    }
};
State& state() {
    static State s;
    return s;
}

// Text is returned bare because dump() would add quotes; other values become their JSON text, such
// as 3 to "3" and true to "true".
std::string jsonValueText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

std::map<std::string, std::string> servedValues() {
    std::map<std::string, std::string> out;
    if (std::string(AnalyticsService::kShippedLevelOrder).size() > 0)
        out["levelOrder"] = AnalyticsService::kShippedLevelOrder;
    auto values = Settings::current().get<nlohmann::json>("remoteConfig.values", nlohmann::json::object());
    if (!values.is_object()) {
        Log::error(
            "AnalyticsService: setting \"remoteConfig.values\" must be an object of key -> value; ignored");
        return out;
    }
    // Written after the built-in value, so a setting with the same key replaces it.
    for (auto it = values.begin(); it != values.end(); ++it)
        out[it.key()] = jsonValueText(it.value());
    return out;
}

} // namespace

const char* AnalyticsService::statusName(DependencyStatus status) {
    return status == DependencyStatus::Available ? "Available" : "UnavailableOther";
}

void AnalyticsService::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    State& s = state();
    // A finished check stays joinable until joined, and assigning a new thread over a joinable one
    // would end the process.
    waitForWorker();
    bool fails = Settings::current().get<bool>("analytics.dependencyCheckFails", false);
    Engine* engine = Engine::currentOrNull();
    {
        std::lock_guard lock(s.mutex);
        s.engine = engine;
    }
    s.worker = std::thread([fails, done = std::move(done)] {
        DependencyStatus status = fails ? DependencyStatus::UnavailableOther : DependencyStatus::Available;
        {
            std::lock_guard lock(state().mutex);
            state().running = status == DependencyStatus::Available;
        }
        if (done) {
            // An exception leaving a thread's function would end the process, so standard ones are
            // logged here.
            try {
                done(status);
            } catch (const std::exception& e) {
                Log::error(std::string("AnalyticsService: dependency check callback failed: ") + e.what());
            }
        }
    });
    // On the simulated clock the callback has therefore finished before this returns.
    if (engine && engine->simulatedClock()) waitForWorker();
}

void AnalyticsService::waitForWorker() {
    State& s = state();
    // A thread cannot join itself, so a call from inside the check's own callback returns at once.
    if (s.worker.joinable() && s.worker.get_id() != std::this_thread::get_id()) s.worker.join();
}

void AnalyticsService::logEvent(const std::string& name) {
    logEvent(name, {});
}

void AnalyticsService::logEvent(const std::string& name, const std::vector<Parameter>& params) {
    nlohmann::json list = nlohmann::json::array();
    // Each parameter becomes a pair that keeps its type: "level" with the integer 3 is recorded as
    // ["level", 3].
    for (const auto& p : params)
        std::visit([&](const auto& v) { list.push_back({p.name, v}); }, p.value);
    OutsideEvents::record({{"service", "analytics"}, {"name", name}, {"params", list}});
}

void AnalyticsService::logLoginEvent() {
    logEvent(kLoginEvent);
}

void AnalyticsService::setConfigSettings(int64_t, int64_t, const std::function<void()>& done) {
    if (done) done();
}

void AnalyticsService::setDefaults(const std::map<std::string, std::string>& defaults,
                                   const std::function<void()>& done) {
    {
        std::lock_guard lock(state().mutex);
        // Replaces the earlier defaults as a whole; keys missing from the new map are gone.
        state().defaults = defaults;
    }
    if (done) done();
}

void AnalyticsService::fetchAndActivate(std::function<void(bool)> done) {
    double delay = Settings::current().get<double>("remoteConfig.fetchDelay", 0.5);
    // Written as a negated test so that NaN becomes 0 along with negative delays.
    if (!(delay >= 0)) delay = 0;
    bool fails = Settings::current().get<bool>("remoteConfig.fetchFails", false);
    // The delay and the failure flag are read at the call, but the served values only when the
    // timer fires. A failed fetch leaves the active values as they were.
    auto complete = [delay, fails, done = std::move(done)]() mutable {
        RealtimeTimers::after(delay, [fails, done = std::move(done)] {
            if (!fails) {
                auto values = servedValues();
                // Taken after the settings are read and dropped before done(), which may then call
                // activeKeys() or valueText() without locking the mutex twice.
                std::lock_guard lock(state().mutex);
                state().active = std::move(values);
            }
            if (done) done(!fails);
        });
    };
    Engine* e = nullptr;
    {
        std::lock_guard lock(state().mutex);
        // The engine that asked for the dependency check comes first; the current one is used only
        // if none was remembered.
        e = state().engine ? state().engine : Engine::currentOrNull();
    }
    if (e)
        e->post(std::move(complete));
    else
        Log::error("AnalyticsService: fetch requested with no engine running; it never completes");
}

std::optional<std::vector<std::string>> AnalyticsService::activeKeys() {
    std::lock_guard lock(state().mutex);
    // No result means the service is not running, while an empty list means it runs with no active
    // values. Defaults are not listed.
    if (!state().running) return std::nullopt;
    std::vector<std::string> keys;
    for (const auto& [k, v] : state().active)
        keys.push_back(k);
    return keys;
}

std::optional<std::string> AnalyticsService::valueText(const std::string& key) {
    std::lock_guard lock(state().mutex);
    // With default "1" and active value "2" for a key the answer is "2". Unlike activeKeys(), this
    // does not ask whether the service is running.
    if (auto it = state().active.find(key); it != state().active.end()) return it->second;
    if (auto it = state().defaults.find(key); it != state().defaults.end()) return it->second;
    return std::nullopt;
}

void AnalyticsService::reset() {
    // Must come before the lock: the worker takes the same mutex, so joining it with the mutex
    // held could wait forever.
    waitForWorker();
    std::lock_guard lock(state().mutex);
    state().active.clear();
    state().defaults.clear();
    state().running = false;
    state().engine = nullptr;
}

} // namespace mk
