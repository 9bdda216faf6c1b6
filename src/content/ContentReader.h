#pragma once
// Reads the fields of content documents with checks: every fault throws a ContentError naming the
// document's file and the path of the field. Objects may hold only the fields their type knows, so a
// misspelt field name is an error instead of a silent default.
#include "content/ContentError.h"
#include "content/EnumNames.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class ContentReader {
  public:
    explicit ContentReader(std::string file) : file_(std::move(file)) {}
    const std::string& file() const { return file_; }

    [[noreturn]] void fail(const std::string& field, const std::string& reason) const;

    static std::string member(const std::string& path, std::string_view key);
    static std::string element(const std::string& path, size_t index);

    // `value` must be an object holding no field outside `known`.
    void expectObject(const nlohmann::json& value, const std::string& path,
                      std::initializer_list<std::string_view> known) const;
    // The array at obj[key] (empty when absent).
    const nlohmann::json& array(const nlohmann::json& obj, const std::string& path,
                                std::string_view key) const;

    int32_t readInt(const nlohmann::json& obj, const std::string& path, std::string_view key,
                    int32_t def) const;
    std::string readString(const nlohmann::json& obj, const std::string& path, std::string_view key) const;
    // A list of strings; with allowNull, null entries read as empty strings (empty references).
    std::vector<std::string> readStrings(const nlohmann::json& obj, const std::string& path,
                                         std::string_view key, bool allowNull) const;

    // An enumeration field given by value name or by number; `def` when absent.
    template <class E>
    E readEnum(const nlohmann::json& obj, const std::string& path, std::string_view key, E def) const {
        auto it = obj.find(key);
        if (it == obj.end()) return def;
        const std::string field = member(path, key);
        if (it->is_string()) {
            const auto& name = it->template get_ref<const std::string&>();
            if (auto v = enumFromName<E>(name)) return *v;
            fail(field, "unknown " + std::string(EnumInfo<E>::noun) + " '" + name + "'");
        }
        if (it->is_number_integer()) {
            if (it->is_number_unsigned() && it->template get<uint64_t>() > INT64_MAX)
                fail(field, "unknown " + std::string(EnumInfo<E>::noun) + " " + it->dump());
            if (auto v = enumFromNumber<E>(it->template get<int64_t>())) return *v;
            fail(field, "unknown " + std::string(EnumInfo<E>::noun) + " " + it->dump());
        }
        fail(field,
             "must be a " + std::string(EnumInfo<E>::typeName) + " name or number, not " + it->type_name());
    }

  private:
    std::string file_;
};

} // namespace mk
