/*
 * Holds a user record whose properties are all kept as text, and converts them only when a typed
 * getter asks. The getters return the caller's default both for a missing key and for text that
 * does not parse, so a caller cannot tell the two apart. toJson and fromJson use the same four
 * field names and must change together.
 */
#include "sdk/session/UserInfo.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/TextFormat.h"
#include "sdk/session/JsonFields.h"

namespace mk::session {

int32_t UserInfo::GetIntProperty(const std::string& key, int32_t def) const {
    auto it = properties.find(key);
    if (it == properties.end()) return def;
    return TextFormat::parseInt(it->second).value_or(def);
}

float UserInfo::GetFloatProperty(const std::string& key, float def) const {
    auto it = properties.find(key);
    if (it == properties.end()) return def;
    return TextFormat::parseFloat(it->second).value_or(def);
}

double UserInfo::GetDoubleProperty(const std::string& key, double def) const {
    auto it = properties.find(key);
    if (it == properties.end()) return def;
    return TextFormat::parseDouble(it->second).value_or(def);
}

bool UserInfo::GetBooleanProperty(const std::string& key, bool def) const {
    auto it = properties.find(key);
    if (it == properties.end()) return def;
    std::string t = it->second;
    // Trims blanks and tabs: for " True " b is 1 and e is 4, so four characters remain. Text of
    // blanks alone has no first position and becomes empty, which ends in the default.
    auto b = t.find_first_not_of(" \t");
    auto e = t.find_last_not_of(" \t");
    t = b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "true") return true;
    if (t == "false") return false;
    return def;
}

std::string UserInfo::GetProperty(const std::string& key, const std::string& def) const {
    auto it = properties.find(key);
    // A stored empty text is returned as it is; the default covers only a missing key.
    return it == properties.end() ? def : it->second;
}

nlohmann::ordered_json UserInfo::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["id"] = id;
    j["rank"] = rank;
    j["country"] = country;
    // Created up front so that a user without properties still gets an empty object.
    j["properties"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : properties)
        j["properties"][k] = v;
    return j;
}

UserInfo UserInfo::fromJson(const nlohmann::json& j, const std::string& where) {
    JsonFields f(j, where);
    UserInfo u;
    u.id = f.text("id");
    u.rank = f.int32("rank");
    u.country = f.text("country");
    u.properties = f.textMap("properties");
    return u;
}

} // namespace mk::session
