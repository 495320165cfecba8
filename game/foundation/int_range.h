#pragma once
// IntRange: an interval of whole numbers; the draw says whether `to` is included. Also used as a
// pair of found and total (`from` found, `to` total).
//
// Arithmetic wraps around on overflow instead of being undefined. Dividing by zero throws
// std::domain_error: like any fault it stops only the operation that did it (the engine logs it
// and the frame goes on), and the range it came from is left unchanged.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/assets/fields_fwd.h"

namespace game {

struct IntRange {
    std::int32_t from = 0;
    std::int32_t to = 0;

    constexpr IntRange() = default;
    constexpr IntRange(std::int32_t fromValue, std::int32_t toValue) : from(fromValue), to(toValue) {}

    // Uniform in from..to, both included; `from` when to < from.
    std::int32_t randomInclusive() const;
    // Uniform in from..to - 1; `from` when to <= from (there is nothing to draw from).
    std::int32_t randomExclusive() const;

    // "IntRange (3 ..< 5)".
    std::string toString() const;

    constexpr bool operator==(const IntRange&) const = default;

    // Content writes a range as a record: {"from": 1, "to": 3}.
    static void declareFields(engine::Fields<IntRange>& f);
};

IntRange operator*(const IntRange& r, std::int32_t s);
IntRange operator*(std::int32_t s, const IntRange& r);
// Truncates toward zero; throws std::domain_error when s is 0.
IntRange operator/(const IntRange& r, std::int32_t s);
IntRange operator+(const IntRange& r, std::int32_t s);
IntRange operator+(std::int32_t s, const IntRange& r);
IntRange operator-(const IntRange& r, std::int32_t s);

}  // namespace game

template <>
struct std::hash<game::IntRange> {
    size_t operator()(const game::IntRange& range) const noexcept;
};
