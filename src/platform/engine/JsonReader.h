#pragma once
// The one way JSON text from outside the program is read (settings, content, scene documents, remote
// values, Socket.IO frames, driver lines, stored records). Every library error becomes a JsonReadError
// that says where (line, column, and the path of the field being read) and what is wrong:
// - malformed text, invalid UTF-8;
// - nesting deeper than a limit (128 by default), checked while parsing, before any recursive walk
//   over the value can overflow the stack;
// - numbers beyond the range of a double ("1e400"), which are errors, never infinities.
// The parser itself is iterative and the value is built without recursion.
//
// jsonNumber<T>() reads a parsed number into a C++ type only when it fits, so that no reader casts an
// out-of-range value (undefined behaviour) or keeps a cut one.
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace mk {

struct JsonReadError {
    size_t line = 0;   // 1-based; 0 when unknown
    size_t column = 0; // 1-based
    size_t byte = 0;   // 0-based offset of the fault
    std::string field; // path of the value at fault ("ads.loadTime", "list[3].name"); empty for the top
    std::string reason;

    // "line L, column C, field FIELD: REASON" (the field part only when there is one).
    std::string text() const;
};

class JsonReader {
  public:
    static constexpr size_t kMaxDepth = 128;

    // Parses one JSON document. nullopt, with `error` filled, when the text is not one.
    static std::optional<nlohmann::json> parse(std::string_view text, JsonReadError& error,
                                               size_t maxDepth = kMaxDepth);
    // The same, with `error` set to JsonReadError::text().
    static std::optional<nlohmann::json> parse(std::string_view text, std::string& error,
                                               size_t maxDepth = kMaxDepth);

    // "a.b" / "a[3]": the path of a member or an element below `path` (empty for the top).
    static std::string member(std::string_view path, std::string_view key);
    static std::string element(std::string_view path, size_t index);
};

// The number `v` as T when it is a JSON number that T holds: integers must be whole numbers within
// T's range (an integer type never takes a fraction); floats must be finite and within T's range.
// nullopt for anything else. bool is not a number here.
template <class T> std::optional<T> jsonNumber(const nlohmann::json& v) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if constexpr (std::is_integral_v<T>) {
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (std::in_range<T>(u)) return static_cast<T>(u);
        } else if (v.is_number_integer()) {
            auto i = v.get<int64_t>();
            if (std::in_range<T>(i)) return static_cast<T>(i);
        }
        return std::nullopt;
    } else {
        if (!v.is_number()) return std::nullopt;
        double d = v.get<double>();
        if (!(d >= -static_cast<double>(std::numeric_limits<T>::max()) &&
              d <= static_cast<double>(std::numeric_limits<T>::max())))
            return std::nullopt;
        return static_cast<T>(d);
    }
}

} // namespace mk
