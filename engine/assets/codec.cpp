/*
 * Shared readers behind the number and list codecs, plus the wording of their errors. Each reader
 * either fills `out` and answers true, or records an error in the context, leaves `out` as it was
 * and answers false. They build on each other: readNumbers goes through readFloat, which goes
 * through readDouble, and readWholeNumbers goes through readWholeNumber.
 */
#include "engine/assets/codec.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine::codec {

void expected(ReadContext& context, std::string_view what, const ValueReader& got) {
    context.error("expected " + std::string(what) + ", got " + got.brief());
}

namespace {

// to_chars writes the shortest text that reads back to the same number, so a float's limit shows
// as 3.4028235e+38 instead of 39 digits. Both calls can share the buffer because each returns its
// own string.
template <typename N>
std::string rangeText(N least, N most) {
    char buffer[64];
    auto text = [&](N number) {
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
        return error == std::errc() ? std::string(buffer, end) : std::string("?");
    };
    return "(" + text(least) + " to " + text(most) + ")";
}

void outOfRange(ReadContext& context, const ValueReader& value, const std::string& range) {
    // NaN lies on neither side of a range, so it gets its own message; infinities take the other
    // branch.
    if (std::isnan(value.number())) {
        context.error("expected a number, got NaN (not a number)");
    } else {
        context.error(value.brief() + " is out of range " + range);
    }
}

}  // namespace

bool readWholeNumber(const ValueReader& value, int64_t& out, ReadContext& context, std::string_view what,
                     int64_t least, int64_t most) {
    const std::string range = "(" + std::to_string(least) + " to " + std::to_string(most) + ")";
    // Integers are compared as 64-bit values, since a double can't hold every whole number past
    // 2^53.
    if (value.kind() == ValueKind::Integer) {
        if (value.integer() >= least && value.integer() <= most) {
            out = value.integer();
            return true;
        }
        context.error(value.brief() + " is out of range " + range);
        return false;
    }
    if (value.kind() == ValueKind::Number) {
        const double number = value.number();
        // 3.0 is a whole number; 2.5 is not. Whole numbers past the range are out of range.
        if (std::isfinite(number) && std::trunc(number) == number) {
            // As a double, the largest int64_t rounds up to 2^63, so 2^63 itself would pass the
            // `most` test and then overflow in the cast. The 9.2e18 limit stops it first.
            if (number >= static_cast<double>(least) && number <= static_cast<double>(most) && std::fabs(number) < 9.2e18) {
                out = static_cast<int64_t>(number);
                return true;
            }
            context.error(value.brief() + " is out of range " + range);
            return false;
        }
        if (!std::isfinite(number)) {
            outOfRange(context, value, range);
            return false;
        }
    }
    // Reached by fractions such as 2.5 and by values that aren't numbers.
    expected(context, what, value);
    return false;
}

bool readDouble(const ValueReader& value, double& out, ReadContext& context, std::string_view what) {
    if (!value.isNumber()) {
        expected(context, what, value);
        return false;
    }
    const double number = value.number();
    if (!std::isfinite(number)) {
        constexpr double most = std::numeric_limits<double>::max();
        outOfRange(context, value, rangeText(-most, most));
        return false;
    }
    out = number;
    return true;
}

bool readFloat(const ValueReader& value, float& out, ReadContext& context, std::string_view what) {
    double number = 0;
    if (!readDouble(value, number, context, what)) return false;
    constexpr float most = std::numeric_limits<float>::max();
    // Compared as doubles before narrowing, because casting a double beyond float's range is
    // undefined: 3.5e38 passes readDouble but stops here.
    if (std::fabs(number) > static_cast<double>(most)) {
        outOfRange(context, value, rangeText(-most, most));
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool readNumbers(const ValueReader& value, float* out, size_t count, ReadContext& context, std::string_view what) {
    if (!value.isList() || value.size() != count) {
        expected(context, what, value);
        return false;
    }
    // Checked before reading, so [1, "x", 3] gives one error about the whole value, worded with
    // `what`. After this, only an element's range can fail.
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].isNumber()) {
            expected(context, what, value);
            return false;
        }
    }
    // Filled first and copied at the end, so a bad last element doesn't leave `out` half written.
    // It has room for four, so `count` must not exceed 4.
    float numbers[4] = {};
    for (size_t i = 0; i < count && i < 4; ++i) {
        ReadContext::Step step(context, i);
        if (!readFloat(value[i], numbers[i], context, "a number")) return false;
    }
    for (size_t i = 0; i < count && i < 4; ++i) out[i] = numbers[i];
    return true;
}

bool readWholeNumbers(const ValueReader& value, int* out, size_t count, ReadContext& context, std::string_view what) {
    if (!value.isList() || value.size() != count) {
        expected(context, what, value);
        return false;
    }
    int values[4] = {};
    for (size_t i = 0; i < count && i < 4; ++i) {
        ReadContext::Step step(context, i);
        int64_t number = 0;
        // Unlike readNumbers, there is no kind check beforehand: in [1, 2.5] the error concerns
        // the second element, not the list.
        if (!readWholeNumber(value[i], number, context, "a whole number", std::numeric_limits<int>::min(),
                             std::numeric_limits<int>::max())) {
            return false;
        }
        values[i] = static_cast<int>(number);
    }
    for (size_t i = 0; i < count && i < 4; ++i) out[i] = values[i];
    return true;
}

std::string joinNames(const std::string_view* names, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) text += ", ";
        text += names[i];
    }
    return text;
}

}  // namespace engine::codec
