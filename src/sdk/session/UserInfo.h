#pragma once
// A user record of the session service: id, rank, country and text properties, with typed readers
// that fall back to a default when the key is missing or its text does not parse.
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonReader.h"

namespace mk::session {

class UserInfo {
  public:
    std::string id;
    int32_t rank = 0;
    std::string country;
    std::map<std::string, std::string> properties;

    int32_t GetIntProperty(const std::string& key, int32_t def) const;
    float GetFloatProperty(const std::string& key, float def) const;
    double GetDoubleProperty(const std::string& key, double def) const;
    // "True"/"False" in any letter case.
    bool GetBooleanProperty(const std::string& key, bool def) const;
    std::string GetProperty(const std::string& key, const std::string& def) const;
    // The text read as JSON into T (nlohmann conversion); `def` when missing or not convertible.
    template <class T> T GetObjectProperty(const std::string& key, T def) const {
        auto it = properties.find(key);
        if (it == properties.end()) return def;
        std::string error;
        try {
            auto j = JsonReader::parse(it->second, error);
            if (!j) return def;
            if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
                return jsonNumber<T>(*j).value_or(def);
            else
                return j->template get<T>();
        } catch (const std::exception&) {
            return def;
        }
    }

    // Fields in order: id, rank, country, properties (null for an absent record is the caller's).
    nlohmann::ordered_json toJson() const;
    // Throws RecordError naming the field that has the wrong type; `where` prefixes the message.
    static UserInfo fromJson(const nlohmann::json& j, const std::string& where = "UserInfo");
};

} // namespace mk::session
