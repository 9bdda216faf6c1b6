#pragma once
// Checked reading of service records: a field that is absent or null keeps its default, a field of
// the wrong type is a RecordError naming the record and the field (never the value, which may be a
// credential or personal data).
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mk::session {

class RecordError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class JsonFields {
  public:
    // `j` must be an object (null counts as an empty object); `record` names it in errors.
    JsonFields(const nlohmann::json& j, std::string record);

    std::string text(const char* name, std::string def = {}) const;
    std::optional<std::string> optText(const char* name) const;
    int32_t int32(const char* name, int32_t def = 0) const;
    int64_t int64(const char* name, int64_t def = 0) const;
    double number(const char* name, double def = 0) const;
    bool boolean(const char* name, bool def = false) const;
    std::map<std::string, std::string> textMap(const char* name) const;
    std::vector<std::string> textList(const char* name) const;
    // The member itself (null when absent), for nested records.
    const nlohmann::json& member(const char* name) const;
    // Array members (an absent or null member gives an empty array); elements left to the caller.
    const nlohmann::json& array(const char* name) const;
    std::string where(const char* name) const { return record_ + "." + name; }

  private:
    [[noreturn]] void wrong(const char* name, const char* wanted) const;
    const nlohmann::json* find(const char* name) const;
    const nlohmann::json& j_;
    std::string record_;
};

} // namespace mk::session
