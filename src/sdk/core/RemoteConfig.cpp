/*
 * Holds the current remote configuration as a shared, read-only record that is replaced as a
 * whole. A new record is built by FromValues, completed by Init, which parses the ad timings, and
 * then published by SetConfig. A reader that kept the pointer from CONFIG() goes on seeing the old
 * record after a swap.
 */
#include "sdk/core/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include "platform/engine/TextFormat.h"
#include "platform/storage/Log.h"

namespace Tarvik {

namespace {
std::shared_ptr<const RemoteConfig>& current() {
    // Created on first use with default values, so CONFIG() has a record to return before anything
    // is loaded. SetConfig ignores null to keep it that way.
    static std::shared_ptr<const RemoteConfig> c = std::make_shared<RemoteConfig>();
    return c;
}
} // namespace

std::shared_ptr<const RemoteConfig> RemoteConfig::CONFIG() {
    return current();
}

void RemoteConfig::SetConfig(std::shared_ptr<const RemoteConfig> config) {
    if (config) current() = std::move(config);
}

void RemoteConfig::Reset() {
    current() = std::make_shared<RemoteConfig>();
}

// Unknown keys are skipped and absent keys keep their defaults. Only a malformed appVersion
// rejects the set, with the reason left in error.
std::optional<RemoteConfig> RemoteConfig::FromValues(const std::map<std::string, std::string>& values,
                                                     std::string& error) {
    RemoteConfig r;
    for (const auto& [key, text] : values) {
        if (key == "appVersion") {
            auto v = mk::TextFormat::parseInt(text);
            if (!v) {
                error = "appVersion: \"" + text + "\" is not a 32-bit integer";
                return std::nullopt;
            }
            r.appVersion = *v;
        } else if (key == "adsConfigStr") {
            r.adsConfigStr = text;
        } else if (key == "appVersionString") {
            r.appVersionString = text;
        } else if (key == "levelOrder") {
            r.levelOrder = text;
        }
    }
    return r;
}

void RemoteConfig::Init() {
    if (!adsConfigStr || adsConfigStr->empty()) return;
    std::string error;
    if (auto parsed = AdsConfig::FromJson(*adsConfigStr, error)) {
        adsConfig = *parsed;
    } else {
        mk::Log::error("RemoteConfig: adsConfigStr is malformed (" + error +
                       "); the ad timing defaults apply");
        // Clears timings left by an earlier Init, so a malformed text does not leave old values in
        // force.
        adsConfig = AdsConfig{};
    }
}

float RemoteConfig::GetTimeStartToShowBanner() const {
    return adsConfig.timeStartToShowBanner;
}
float RemoteConfig::GetTimeStartToShowAppOpen() const {
    return adsConfig.timeStartToShowAppOpen;
}

float RemoteConfig::GetTimeStartToShowInterstitial() const {
    if (adsConfig.listTimeStartToShowInterstitial.empty()) return 60;
    return adsConfig.listTimeStartToShowInterstitial[0];
}

// Searches from the latest start time down and takes the gap of the first one passed. With starts
// 60, 300, 600 and gaps 50, 40, 30, an elapsed 700 gives 30, 400 gives 40 and 200 gives the
// default 60. When there are fewer gaps than starts, the last gap serves the remaining steps.
float RemoteConfig::GetTimeBetweenShowInterstitial(double elapsed) const {
    const auto& S = adsConfig.listTimeStartToShowInterstitial;
    const auto& G = adsConfig.listTimeBetweenShowInterstitial;
    if (S.empty() || G.empty()) return 60;
    for (size_t i = S.size() - 1; i >= 1; --i) {
        if (elapsed > double(S[i])) return i < G.size() - 1 ? G[i] : G.back();
    }
    return 60;
}

nlohmann::json RemoteConfig::toJson() const {
    nlohmann::json j = {{"appVersion", appVersion},
                        {"adsConfig", adsConfig.toJson()},
                        {"appVersionString", appVersionString},
                        {"levelOrder", levelOrder}};
    j["adsConfigStr"] = adsConfigStr ? nlohmann::json(*adsConfigStr) : nlohmann::json(nullptr);
    return j;
}

} // namespace Tarvik
