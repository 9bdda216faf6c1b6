#pragma once
// The analytics and remote-configuration service. There is no phone service on the desktop, so
// this is a local stand-in with the same operations and callbacks:
//   - every logged event is recorded in OutsideEvents as
//       {"service":"analytics","name":NAME,"params":[[key, value], ...]} (parameters in call order);
//   - the dependency check runs on a worker thread and calls back there; it fails when the setting
//     "analytics.dependencyCheckFails" is true (default false);
//   - remote values come from the settings object "remoteConfig.values" (key -> value; non-text
//     values are taken as their JSON text), on top of the built-in values below; fetch-and-activate
//     completes on the main thread "remoteConfig.fetchDelay" seconds of real time later (default
//     0.5) and fails when "remoteConfig.fetchFails" is true (default false; nothing new is active).
// Built-in remote values: none ("levelOrder" is served only when the settings' "remoteConfig.values"
// give one; without it the menu lists the shipped levels in the order of its own asset,
// assets/Data/LevelOrder.txt).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mk {

class AnalyticsService {
  public:
    enum class DependencyStatus { Available, UnavailableOther };
    struct Parameter {
        std::string name;
        std::variant<std::string, int64_t, double> value;
    };

    static const char* statusName(DependencyStatus status);
    static constexpr const char* kShippedLevelOrder = "";
    static constexpr const char* kLoginEvent = "login";

    // Starts the dependency check on a worker thread; `done` runs on that thread. When the engine runs
    // on the simulated clock (driver, tests) this waits for the worker, so runs are repeatable.
    static void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // Waits for a running dependency check to finish.
    static void waitForWorker();

    // Event log (thread-safe).
    static void logEvent(const std::string& name);
    static void logEvent(const std::string& name, const std::vector<Parameter>& params);
    static void logLoginEvent();

    // Remote configuration. The settings steps complete at once (on the calling thread).
    static void setConfigSettings(int64_t fetchTimeoutMs, int64_t minimumFetchIntervalMs,
                                  const std::function<void()>& done);
    static void setDefaults(const std::map<std::string, std::string>& defaults,
                            const std::function<void()>& done);
    // `done(success)` runs on the main thread (through Engine::post and a real-time delay).
    static void fetchAndActivate(std::function<void(bool)> done);
    // Keys of the active values, sorted; nothing when the service is not running.
    static std::optional<std::vector<std::string>> activeKeys();
    // The active value of `key` (or its default) as text; nothing when absent.
    static std::optional<std::string> valueText(const std::string& key);

    // Back to a fresh launch: waits for the worker, drops active values and defaults.
    static void reset();
};

} // namespace mk
