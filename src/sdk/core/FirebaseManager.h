#pragma once
// The analytics service's start-up chain and its typed remote-value getters.
// Init() starts the dependency check; its completion (login event, remote-config settings, defaults
// and the fetch request) runs on the service's worker thread, and only the last step, the load into
// RemoteConfig, runs on the main thread.
#include <atomic>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace Tarvik {

class FirebaseManager {
  public:
    // Written by the worker thread, read on the main thread.
    static std::atomic<bool> firebaseInitialized;
    // Fallback of GetStringValueConfig when the service fails.
    static std::map<std::string, nlohmann::json> defaultConfig;

    static void Init();
    // Logs `key` with the integer parameter "success" = 1, once the service is ready.
    static void Log(const std::string& key);

    static std::string GetStringValueConfig(const std::string& key, const std::string& def);
    static int32_t GetIntValueConfig(const std::string& key, int32_t def);
    static bool GetBoolValueConfig(const std::string& key, bool def);
    static float GetFloatValueConfig(const std::string& key, float def);

    // Loads the active remote values into RemoteConfig (main thread).
    static void LoadRemoteConfig();

  private:
    static void _InitFirebase();
    static void EventLogin();
    static void InitRemoteConfig();
    static void FetchDataAsync();
};

} // namespace Tarvik
