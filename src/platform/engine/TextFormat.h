#pragma once
// Locale-independent text for values that reach logs, the HUD and wire data. Everything here is built on
// std::to_chars / std::from_chars, so the process locale never changes a digit, a separator or a sign.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mk::TextFormat {

// "True" / "False".
std::string boolText(bool value);

// Decimal integer text: "-12", "0".
std::string intText(int64_t value);

// Shortest text that reads back as the same value, laid out the way the game's peers print numbers:
// plain decimals ("0.5", "1", "0.1", "-3.25"), scientific with a signed two-digit-minimum exponent
// once the decimal point would sit beyond the significant digits of the type (float: 7, double: 15)
// or when the value is below 1e-4 ("1E+07", "1.5E-05"); "NaN", "Infinity", "-Infinity"; "-0" for -0.
std::string floatText(float value);
std::string doubleText(double value);

// The "##0.0" pattern: at least one integer digit, exactly one decimal, rounding half away from zero on
// the value's decimal digits (float: its 7 significant digits, double: 15), no grouping.
// 25 -> "25.0", 0.25 -> "0.3", 2.25f -> "2.3", -1.25 -> "-1.3". Non-finite values as floatText.
std::string oneDecimalText(float value);
std::string oneDecimalText(double value);

// Invariant parsing that never throws. Surrounding ASCII blanks are ignored, a leading '+' or '-' is
// accepted, and the whole remaining text must be the number; out-of-range values give nothing.
std::optional<int32_t> parseInt(std::string_view text);
std::optional<int64_t> parseInt64(std::string_view text);
// Decimal or scientific ("1e5", ".5", "5."), "inf"/"infinity"/"nan" in any case.
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

} // namespace mk::TextFormat
