#pragma once
// Name <-> number tables for the enumerations stored in content. Each enumeration specialises
// EnumInfo<E> next to its definition with its type name (for messages), the noun used in errors and
// its entries; the helpers below look values up both ways.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mk {

template <class E> struct EnumEntry {
    E value;
    std::string_view name;
};

template <class E> struct EnumInfo; // specialised per enumeration

// The value's name; empty for a number outside the enumeration.
template <class E> constexpr std::string_view enumName(E value) {
    for (const auto& e : EnumInfo<E>::entries)
        if (e.value == value) return e.name;
    return {};
}

template <class E> constexpr std::optional<E> enumFromName(std::string_view name) {
    for (const auto& e : EnumInfo<E>::entries)
        if (e.name == name) return e.value;
    return std::nullopt;
}

template <class E> constexpr std::optional<E> enumFromNumber(int64_t number) {
    for (const auto& e : EnumInfo<E>::entries)
        if (static_cast<int64_t>(e.value) == number) return e.value;
    return std::nullopt;
}

} // namespace mk
