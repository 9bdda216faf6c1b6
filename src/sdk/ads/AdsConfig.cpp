#include "sdk/ads/AdsConfig.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace Tarvik {

namespace {
bool readNumber(const nlohmann::json& doc, const char* key, float& out, std::string& error) {
    if (!doc.contains(key) || doc[key].is_null()) return true;
    if (!doc[key].is_number()) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    out = doc[key].get<float>();
    return true;
}
bool readList(const nlohmann::json& doc, const char* key, std::vector<float>& out, std::string& error) {
    if (!doc.contains(key) || doc[key].is_null()) return true;
    const auto& a = doc[key];
    if (!a.is_array()) {
        error = std::string("\"") + key + "\" must be an array of numbers";
        return false;
    }
    std::vector<float> list;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].is_number()) {
            error = std::string("\"") + key + "\"[" + std::to_string(i) + "] must be a number";
            return false;
        }
        list.push_back(a[i].get<float>());
    }
    out = std::move(list);
    return true;
}
} // namespace

std::optional<AdsConfig> AdsConfig::FromJson(const std::string& text, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = std::string("a JSON ") + doc.type_name() + ", not an object";
        return std::nullopt;
    }
    AdsConfig c;
    if (!readNumber(doc, "timeStartToShowBanner", c.timeStartToShowBanner, error) ||
        !readNumber(doc, "timeStartToShowAppOpen", c.timeStartToShowAppOpen, error) ||
        !readNumber(doc, "levelStartToShowBanner", c.levelStartToShowBanner, error) ||
        !readNumber(doc, "levelStartToShowAppOpen", c.levelStartToShowAppOpen, error) ||
        !readNumber(doc, "levelStartToShowInterstitial", c.levelStartToShowInterstitial, error) ||
        !readList(doc, "listTimeBetweenShowInterstitial", c.listTimeBetweenShowInterstitial, error) ||
        !readList(doc, "listTimeStartToShowInterstitial", c.listTimeStartToShowInterstitial, error))
        return std::nullopt;
    return c;
}

nlohmann::json AdsConfig::toJson() const {
    return {{"timeStartToShowBanner", timeStartToShowBanner},
            {"timeStartToShowAppOpen", timeStartToShowAppOpen},
            {"levelStartToShowBanner", levelStartToShowBanner},
            {"levelStartToShowAppOpen", levelStartToShowAppOpen},
            {"levelStartToShowInterstitial", levelStartToShowInterstitial},
            {"listTimeBetweenShowInterstitial", listTimeBetweenShowInterstitial},
            {"listTimeStartToShowInterstitial", listTimeStartToShowInterstitial}};
}

} // namespace Tarvik
