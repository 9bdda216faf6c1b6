/*
 * Converts ad timing between JSON text and AdsConfig. Reading parses the text, checks that it is
 * an object, then fills a default-built config field by field through two helpers that return
 * false and set the error on a bad value. The caller gets either a complete config or nothing.
 */
#include "sdk/ads/AdsConfig.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonReader.h"

namespace Tarvik {

namespace {
// True means there is nothing to complain about, which includes an absent or null key; out then
// keeps its default. The contains test must come first, because operator[] on a const document may
// not be given a missing key.
bool readNumber(const nlohmann::json& doc, const char* key, float& out, std::string& error) {
    if (!doc.contains(key) || doc[key].is_null()) return true;
    auto n = mk::jsonNumber<float>(doc[key]);
    if (!n) {
        error = std::string("\"") + key + "\" must be a number in range";
        return false;
    }
    out = *n;
    return true;
}
bool readList(const nlohmann::json& doc, const char* key, std::vector<float>& out, std::string& error) {
    if (!doc.contains(key) || doc[key].is_null()) return true;
    const auto& a = doc[key];
    if (!a.is_array()) {
        error = std::string("\"") + key + "\" must be an array of numbers";
        return false;
    }
    // Elements are gathered aside, so a bad one leaves out unchanged. For [40, "x"] the error
    // names index 1.
    std::vector<float> list;
    for (size_t i = 0; i < a.size(); ++i) {
        auto n = mk::jsonNumber<float>(a[i]);
        if (!n) {
            error = std::string("\"") + key + "\"[" + std::to_string(i) + "] must be a number in range";
            return false;
        }
        list.push_back(*n);
    }
    out = std::move(list);
    return true;
}
} // namespace

std::optional<AdsConfig> AdsConfig::FromJson(const std::string& text, std::string& error) {
    std::string problem;
    std::optional<nlohmann::json> parsed = mk::JsonReader::parse(text, problem);
    if (!parsed) {
        error = "not valid JSON: " + problem;
        return std::nullopt;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        error = std::string("a JSON ") + doc.type_name() + ", not an object";
        return std::nullopt;
    }
    AdsConfig c;
    // The || chain stops at the first field that fails, so error describes that one and the partly
    // filled config is dropped.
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
    // The keys must match those in FromJson for the output to read back. Each inner pair starts
    // with a string, which makes the library build an object instead of an array.
    return {{"timeStartToShowBanner", timeStartToShowBanner},
            {"timeStartToShowAppOpen", timeStartToShowAppOpen},
            {"levelStartToShowBanner", levelStartToShowBanner},
            {"levelStartToShowAppOpen", levelStartToShowAppOpen},
            {"levelStartToShowInterstitial", levelStartToShowInterstitial},
            {"listTimeBetweenShowInterstitial", listTimeBetweenShowInterstitial},
            {"listTimeStartToShowInterstitial", listTimeStartToShowInterstitial}};
}

} // namespace Tarvik
