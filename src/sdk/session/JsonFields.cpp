/*
 * Looks up one member of a JSON object at a time and converts it after a type check. Every getter
 * goes through find, which folds absent and null into nullptr, and a getter's type failure ends in
 * wrong, so defaults and error texts follow one rule. The document is not copied: j_ is a
 * reference, so the json given to the constructor must outlive the reader.
 */
#include "sdk/session/JsonFields.h"

#include <limits>
#include <utility>

namespace mk::session {

namespace {
// These sit at namespace scope because member and array return references to them; a local would
// be gone when the caller reads it.
const nlohmann::json kNull;
const nlohmann::json kEmptyArray = nlohmann::json::array();
} // namespace

JsonFields::JsonFields(const nlohmann::json& j, std::string record) : j_(j), record_(std::move(record)) {
    if (!j_.is_object() && !j_.is_null()) throw RecordError(record_ + ": expected a JSON object");
}

const nlohmann::json* JsonFields::find(const char* name) const {
    if (!j_.is_object()) return nullptr;
    auto it = j_.find(name);
    if (it == j_.end() || it->is_null()) return nullptr;
    return &*it;
}

void JsonFields::wrong(const char* name, const char* wanted) const {
    throw RecordError(where(name) + ": expected " + wanted);
}

std::string JsonFields::text(const char* name, std::string def) const {
    auto v = optText(name);
    return v ? *v : def;
}

std::optional<std::string> JsonFields::optText(const char* name) const {
    const auto* v = find(name);
    if (!v) return std::nullopt;
    if (!v->is_string()) wrong(name, "a string");
    return v->get<std::string>();
}

int64_t JsonFields::int64(const char* name, int64_t def) const {
    const auto* v = find(name);
    if (!v) return def;
    // The parser stores non-negative integers as unsigned, and get<int64_t> would convert without
    // a range check, turning 9223372036854775808 into a negative number. So the unsigned case is
    // first compared with the int64 maximum.
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) wrong(name, "an int64");
        return static_cast<int64_t>(u);
    }
    // A number written as 5.0 is a float to the parser and is rejected here, though its value is
    // whole.
    if (!v->is_number_integer()) wrong(name, "an integer");
    return v->get<int64_t>();
}

int32_t JsonFields::int32(const char* name, int32_t def) const {
    if (!find(name)) return def;
    int64_t v = int64(name, def);
    // 2147483648 passes int64 but not this check, and the error then reads
    // "remote_pref.LaunchCount: expected an int32".
    if (!std::in_range<int32_t>(v)) wrong(name, "an int32");
    return static_cast<int32_t>(v);
}

double JsonFields::number(const char* name, double def) const {
    const auto* v = find(name);
    if (!v) return def;
    if (!v->is_number()) wrong(name, "a number");
    return v->get<double>();
}

bool JsonFields::boolean(const char* name, bool def) const {
    const auto* v = find(name);
    if (!v) return def;
    if (!v->is_boolean()) wrong(name, "true or false");
    return v->get<bool>();
}

std::map<std::string, std::string> JsonFields::textMap(const char* name) const {
    std::map<std::string, std::string> out;
    const auto* v = find(name);
    if (!v) return out;
    if (!v->is_object()) wrong(name, "an object of texts");
    for (auto it = v->begin(); it != v->end(); ++it) {
        // A null value drops its key, whereas textList rejects a null element: dropping one there
        // would shift the later elements.
        if (it->is_null()) continue;
        if (!it->is_string()) wrong(name, "an object of texts");
        out[it.key()] = it->get<std::string>();
    }
    return out;
}

std::vector<std::string> JsonFields::textList(const char* name) const {
    std::vector<std::string> out;
    const auto* v = find(name);
    if (!v) return out;
    if (!v->is_array()) wrong(name, "an array of texts");
    for (const auto& e : *v) {
        if (!e.is_string()) wrong(name, "an array of texts");
        out.push_back(e.get<std::string>());
    }
    return out;
}

const nlohmann::json& JsonFields::member(const char* name) const {
    const auto* v = find(name);
    return v ? *v : kNull;
}

const nlohmann::json& JsonFields::array(const char* name) const {
    const auto* v = find(name);
    if (!v) return kEmptyArray;
    if (!v->is_array()) wrong(name, "an array");
    return *v;
}

} // namespace mk::session
