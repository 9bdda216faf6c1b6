/*
 * Checks and converts the fields of a parsed JSON document, turning each mismatch into a
 * ContentError through fail. Callers first pass an object to expectObject, then read its fields
 * one by one, handing down the path so far so that member and element can extend it for messages.
 * An absent field is not an error: it yields a default, an empty string or an empty list.
 */
#include "content/ContentReader.h"

#include <algorithm>
#include <limits>

namespace mk {

void ContentReader::fail(const std::string& field, const std::string& reason) const {
    throw ContentError(file_, field, reason);
}

std::string ContentReader::member(const std::string& path, std::string_view key) {
    // At the document root the path is empty, so the key stands alone without a leading dot.
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string ContentReader::element(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

void ContentReader::expectObject(const nlohmann::json& value, const std::string& path,
                                 std::initializer_list<std::string_view> known) const {
    // This check comes first because the loop below asks for it.key(), which the JSON library
    // allows only on objects.
    if (!value.is_object()) fail(path, std::string("must be an object, not ") + value.type_name());
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            fail(member(path, it.key()), "unknown field");
    }
}

const nlohmann::json& ContentReader::array(const nlohmann::json& obj, const std::string& path,
                                           std::string_view key) const {
    // Static because the function returns a reference, which must outlive the call when the field
    // is absent.
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = obj.find(key);
    if (it == obj.end()) return empty;
    // An explicit null is present but is no array, so it fails here instead of counting as empty.
    if (!it->is_array()) fail(member(path, key), std::string("must be a list, not ") + it->type_name());
    return *it;
}

int32_t ContentReader::readInt(const nlohmann::json& obj, const std::string& path, std::string_view key,
                               int32_t def) const {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (!it->is_number_integer())
        fail(member(path, key), std::string("must be an integer, not ") + it->type_name());
    // The library holds unsigned and signed integers apart, so each is compared in its own type.
    // 2147483648 fails the unsigned test; 18446744073709551615 does too, where reading it as
    // int64_t first would have turned it into -1.
    if (it->is_number_unsigned()
            ? it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
            : !std::in_range<int32_t>(it->get<int64_t>()))
        fail(member(path, key), "integer " + it->dump() + " is out of range");
    return static_cast<int32_t>(it->get<int64_t>());
}

std::string ContentReader::readString(const nlohmann::json& obj, const std::string& path,
                                      std::string_view key) const {
    auto it = obj.find(key);
    // Null and absent both read as an empty string, unlike in readInt, where null is an error.
    if (it == obj.end() || it->is_null()) return {};
    if (!it->is_string()) fail(member(path, key), std::string("must be a string, not ") + it->type_name());
    return it->get<std::string>();
}

std::vector<std::string> ContentReader::readStrings(const nlohmann::json& obj, const std::string& path,
                                                    std::string_view key, bool allowNull) const {
    const nlohmann::json& list = array(obj, path, key);
    std::vector<std::string> out;
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].is_string())
            out.push_back(list[i].get<std::string>());
        else if (allowNull && list[i].is_null())
            out.emplace_back();
        else
            fail(element(member(path, key), i), std::string("must be a string, not ") + list[i].type_name());
    }
    return out;
}

} // namespace mk
