#pragma once
// The key-value list that carries event parameters between the game, the ads and the loggers: one
// flat list alternating key and value (key 1, value 1, key 2, value 2, ...).
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace mk {

using ParamValue = std::variant<std::string, int32_t, int64_t, float, double, bool>;
using KeyValues = std::vector<ParamValue>;

} // namespace mk
