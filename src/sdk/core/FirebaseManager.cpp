/*
 * Brings up analytics and then remote configuration as a chain of callbacks: dependency check,
 * login event, settings, defaults, fetch, load. Each step starts the next, and a failed dependency
 * check ends the chain. LoadRemoteConfig then publishes a complete new RemoteConfig or leaves the
 * old one in place. The typed getters read the service's active values directly and do not go
 * through RemoteConfig.
 */
#include "sdk/core/FirebaseManager.h"

#include <algorithm>

#include "platform/engine/TextFormat.h"
#include "platform/services/AnalyticsService.h"
#include "platform/storage/Log.h"
#include "sdk/core/RemoteConfig.h"

namespace Tarvik {

std::atomic<bool> FirebaseManager::firebaseInitialized{false};
std::map<std::string, nlohmann::json> FirebaseManager::defaultConfig;

using mk::AnalyticsService;

void FirebaseManager::Init() {
    _InitFirebase();
}

void FirebaseManager::_InitFirebase() {
    mk::Log::debug("InitFirebase");
    // Covers only what is thrown while the check is being started; an exception inside the
    // callback on the worker thread does not arrive here.
    try {
        AnalyticsService::checkAndFixDependenciesAsync([](AnalyticsService::DependencyStatus status) {
            // On the service's worker thread.
            std::string name = AnalyticsService::statusName(status);
            mk::Log::debug("InitFirebase Success: " + name);
            if (status != AnalyticsService::DependencyStatus::Available) {
                firebaseInitialized = false;
                mk::Log::debug("Could not resolve all Firebase dependencies: " + name);
                return;
            }
            // Raised before the remote configuration is fetched, so Log works from here on even if
            // the fetch fails.
            firebaseInitialized = true;
            EventLogin();
            mk::Log::debug("InitRemoteConfig");
            InitRemoteConfig();
        });
    } catch (const std::exception& e) {
        mk::Log::debug(std::string("Exception: ") + e.what());
    }
}

void FirebaseManager::EventLogin() {
    AnalyticsService::logLoginEvent();
}

void FirebaseManager::InitRemoteConfig() {
    FetchDataAsync();
}

void FirebaseManager::FetchDataAsync() {
    mk::Log::debug("Firebase Fetching Data...");
    // The nesting fixes the order: defaults are set once the settings are done, and the fetch
    // begins once the defaults are in place.
    AnalyticsService::setConfigSettings(10000, 1000, [] {
        AnalyticsService::setDefaults({}, [] {
            // The service brings the completion to the main thread.
            AnalyticsService::fetchAndActivate([](bool) { LoadRemoteConfig(); });
        });
    });
}

void FirebaseManager::LoadRemoteConfig() {
    mk::Log::debug("LoadRemoteConfig");
    auto keys = AnalyticsService::activeKeys();
    // Without active keys there is nothing to build from, and the current configuration stays.
    if (!keys) return;
    std::map<std::string, std::string> values;
    for (const auto& k : *keys)
        values[k] = AnalyticsService::valueText(k).value_or("");
    std::string error;
    auto record = RemoteConfig::FromValues(values, error);
    if (!record) {
        mk::Log::error("LoadRemoteConfig: " + error + "; the previous remote configuration stays");
        return;
    }
    // Init has to run before publishing, because SetConfig shares the record as const and readers
    // would otherwise see ad timings that do not yet reflect adsConfigStr.
    record->Init();
    auto shared = std::make_shared<RemoteConfig>(std::move(*record));
    RemoteConfig::SetConfig(shared);
    mk::Log::debug("LoadRemoteConfig Complete: " + shared->toJson().dump());
}

void FirebaseManager::Log(const std::string& key) {
    if (!firebaseInitialized) return;
    AnalyticsService::logEvent(key, {{"success", int64_t{1}}});
}

// With active keys, a missing or empty value gives def and defaultConfig is not consulted. Without
// them defaultConfig answers, and an entry that is not a string is returned as its JSON text, so
// the number 5 gives "5".
std::string FirebaseManager::GetStringValueConfig(const std::string& key, const std::string& def) {
    if (AnalyticsService::activeKeys()) {
        auto v = AnalyticsService::valueText(key);
        return v && !v->empty() ? *v : def;
    }
    auto it = defaultConfig.find(key);
    if (it == defaultConfig.end()) return def;
    try {
        return it->second.is_string() ? it->second.get<std::string>() : it->second.dump();
    } catch (const std::exception& e) {
        mk::Log::error(e.what());
        return def;
    }
}

int32_t FirebaseManager::GetIntValueConfig(const std::string& key, int32_t def) {
    if (!AnalyticsService::activeKeys()) return def;
    auto v = AnalyticsService::valueText(key);
    if (!v) return def;
    auto i = mk::TextFormat::parseInt64(*v);
    if (!i) return def;
    // Keeps the low 32 bits instead of rejecting large values: 4294967297 becomes 1 and 3000000000
    // becomes -1294967296.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*i)));
}

// Case does not matter, so "TRUE" is true. Empty text counts as false rather than def, while an
// unknown word such as "yes" gives def.
bool FirebaseManager::GetBoolValueConfig(const std::string& key, bool def) {
    if (!AnalyticsService::activeKeys()) return def;
    auto v = AnalyticsService::valueText(key);
    if (!v) return def;
    std::string t = *v;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0" || t.empty()) return false;
    return def;
}

float FirebaseManager::GetFloatValueConfig(const std::string& key, float def) {
    if (!AnalyticsService::activeKeys()) return def;
    auto v = AnalyticsService::valueText(key);
    if (!v) return def;
    return mk::TextFormat::parseFloat(*v).value_or(def);
}

} // namespace Tarvik
