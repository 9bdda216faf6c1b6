/*
 * Turns numbers and booleans into text and back through std::to_chars and std::from_chars.
 * Printing a float or double takes two stages: the value is split into a sign, bare decimal digits
 * and a decimal point position, then layout() or oneDecimal() places those digits. Non-finite
 * values are answered before the split, which handles digits only. Parsing trims the text and
 * accepts it only when the whole remainder is one number. No state is kept between calls.
 */
#include "platform/engine/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace mk::TextFormat {
namespace {

// Decimal digits of a finite value with its decimal exponent: value = 0.d1d2d3... * 10^point.
struct Digits {
    bool negative = false;
    std::string digits; // no leading or trailing zeros; "0" for zero
    int point = 0;      // position of the decimal point relative to the first digit
};

// Splits the output of to_chars in scientific form ("-1.2345e+07") into digits and exponent.
Digits splitScientific(std::string_view sci) {
    Digits d;
    size_t i = 0;
    if (i < sci.size() && sci[i] == '-') {
        d.negative = true;
        ++i;
    }
    int exponent = 0;
    for (; i < sci.size(); ++i) {
        char c = sci[i];
        if (c >= '0' && c <= '9') {
            d.digits.push_back(c);
        } else if (c == 'e' || c == 'E') {
            // from_chars takes a '-' but not a '+', so a plus sign is stepped over: "e+07" is read
            // from its 0, "e-05" from its minus.
            std::from_chars(sci.data() + i + 1 + (sci[i + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                            exponent);
            break;
        }
    }
    // Rounded output is padded with zeros, so 2.500000e+01 ends up as "25". One digit is kept so
    // that zero stays "0".
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    // Scientific form has one digit before the point, while here the point counts from in front of
    // the first digit, hence one more: 1.2345e+07 becomes "12345" with point 8.
    d.point = exponent + 1;
    if (d.digits == "0") d.point = 1;
    return d;
}

template <class T> Digits shortestDigits(T value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return splitScientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

// to_chars counts precision after the point, so 7 significant digits ask for 6. Because of this
// first rounding 0.35f, stored as 0.34999999..., becomes "35" and later prints as "0.4".
template <class T> Digits roundedDigits(T value, int significant) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
    return splitScientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

std::string nonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

std::string layout(const Digits& d, int typeDigits) {
    std::string out;
    if (d.negative) out.push_back('-');
    const int n = static_cast<int>(d.digits.size());
    const bool zero = d.digits == "0";
    // A digit string longer than typeDigits stays plain while it covers the integer part:
    // 16777216f has 8 digits and point 8. 1e7f has one digit and point 8, beyond 7, so it prints
    // as 1E+07. At the low end 0.0001 has point -3 and stays plain.
    const bool scientific = !zero && (d.point > std::max(n, typeDigits) || d.point < -3);
    if (scientific) {
        out.push_back(d.digits[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(d.digits, 1, std::string::npos);
        }
        int e = d.point - 1;
        out.push_back('E');
        out.push_back(e < 0 ? '-' : '+');
        std::string exp = std::to_string(std::abs(e));
        if (exp.size() < 2) exp.insert(0, "0");
        out += exp;
    } else if (d.point <= 0) {
        // The value is below 1, and -point zeros go in front of its digits: "5" with point -1
        // gives 0.05.
        out += "0.";
        out.append(static_cast<size_t>(-d.point), '0');
        out += d.digits;
    } else if (d.point >= n) {
        out += d.digits;
        out.append(static_cast<size_t>(d.point - n), '0');
    } else {
        out.append(d.digits, 0, static_cast<size_t>(d.point));
        out.push_back('.');
        out.append(d.digits, static_cast<size_t>(d.point), std::string::npos);
    }
    return out;
}

// Rounds the decimal digits to one place after the point, half away from zero, and prints "##0.0".
std::string oneDecimal(Digits d) {
    // Integer and fraction digits as plain strings.
    std::string all;
    int point = d.point;
    if (d.digits == "0") {
        all = "0";
        point = 1;
    } else if (point <= 0) {
        // Gives a value below 1 its integer digit: 0.25 is "25" with point 0 and becomes "025"
        // with point 1.
        all = std::string(static_cast<size_t>(-point + 1), '0') + d.digits;
        point = 1;
    } else {
        all = d.digits;
        if (static_cast<int>(all.size()) < point)
            all.append(static_cast<size_t>(point - static_cast<int>(all.size())), '0');
    }
    // Keep `point` integer digits plus one decimal; look at the next digit to round.
    const size_t keep = static_cast<size_t>(point) + 1;
    const bool roundUp = all.size() > keep && all[keep] >= '5';
    // Cuts surplus digits or pads a missing decimal, as when "25" becomes "250" for 25.0. The
    // rounding digit has to be read before this cut.
    all.resize(keep, '0');
    if (roundUp) {
        size_t i = keep;
        // Carries leftwards through nines. 9.96 keeps "99", turns it into "00", gains a leading 1
        // and moves the point to 2, which gives 10.0.
        while (i > 0) {
            --i;
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
            if (i == 0) {
                all.insert(0, "1");
                ++point;
            }
        }
    }
    std::string intPart = all.substr(0, static_cast<size_t>(point));
    size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
    std::string out = d.negative ? "-" : "";
    out += intPart;
    out.push_back('.');
    out.push_back(all[static_cast<size_t>(point)]);
    return out;
}

std::string_view trim(std::string_view text) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

template <class T> std::optional<T> parseNumber(std::string_view text) {
    text = trim(text);
    // from_chars rejects a leading '+', so it is removed here. Without the second check "+-5"
    // would pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    T value{};
    std::from_chars_result res;
    if constexpr (std::is_floating_point_v<T>)
        res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    else
        res = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping before the end, as at the x of "12x", fails just like a value out of range.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::string boolText(bool value) {
    return value ? "True" : "False";
}

std::string intText(int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string floatText(float value) {
    if (!std::isfinite(value)) return nonFinite(value);
    return layout(shortestDigits(value), 7);
}

std::string doubleText(double value) {
    if (!std::isfinite(value)) return nonFinite(value);
    return layout(shortestDigits(value), 15);
}

std::string oneDecimalText(float value) {
    if (!std::isfinite(value)) return nonFinite(value);
    return oneDecimal(roundedDigits(value, 7));
}

std::string oneDecimalText(double value) {
    if (!std::isfinite(value)) return nonFinite(value);
    return oneDecimal(roundedDigits(value, 15));
}

std::optional<int32_t> parseInt(std::string_view text) {
    return parseNumber<int32_t>(text);
}
std::optional<int64_t> parseInt64(std::string_view text) {
    return parseNumber<int64_t>(text);
}
std::optional<float> parseFloat(std::string_view text) {
    return parseNumber<float>(text);
}
std::optional<double> parseDouble(std::string_view text) {
    return parseNumber<double>(text);
}

} // namespace mk::TextFormat
