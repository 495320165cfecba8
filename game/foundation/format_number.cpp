/*
 * Rewrites the shortest scientific text from to_chars as a plain decimal. Non-finite values and
 * zero are settled first; the rest is split into digits and an exponent, and the point is placed
 * by moving characters, so no arithmetic can alter the digits. float and double each keep their
 * own precision: 0.1f gives "0.1", not the digits of the widened double.
 */
#include "game/foundation/format_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace game {
namespace {

constexpr int kLowestPlainExponent = -4;
constexpr int kHighestPlainExponent = 14;

template <typename F>
std::string format(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";  // -0 equals 0 everywhere else in the game, so it reads the same

    // Shortest round-trip digits in exponent form, e.g. "-2.5e-01"; to_chars never looks at the locale.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (result.ec != std::errc()) return "NaN";  // cannot happen with this buffer size
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));

    const size_t e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    // atoi reads the sign and leading zeros of "-01"; the copy supplies the terminator that a
    // string_view lacks.
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    if (exponent < kLowestPlainExponent || exponent > kHighestPlainExponent) return std::string(text);

    const bool negative = mantissa.front() == '-';
    std::string digits;
    for (char c : mantissa) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }

    std::string out = negative ? "-" : "";
    if (exponent < 0) {
        out += "0.";
        // 0.0025 arrives as digits 25 with exponent -3, so two zeros go between the point and the
        // digits.
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const auto integerDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out += digits;
            // 1500 arrives as digits 15 with exponent 3: four integer digits are needed, so two
            // zeros follow.
            out.append(integerDigits - digits.size(), '0');
        } else {
            // 12.5 arrives as digits 125 with exponent 1, so two digits go before the point.
            out.append(digits, 0, integerDigits);
            out += '.';
            out.append(digits, integerDigits);
        }
    }
    return out;
}

}  // namespace

std::string formatNumber(float value) { return format(value); }
std::string formatNumber(double value) { return format(value); }

}  // namespace game
