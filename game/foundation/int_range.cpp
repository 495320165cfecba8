/*
 * Implements drawing, printing, arithmetic and hashing for a pair of 32-bit bounds. The operators
 * apply the scalar to both bounds through the wrapping helpers and return a new range, leaving the
 * operand alone. Nothing here sorts the bounds, so a result may have to below from.
 */
#include "game/foundation/int_range.h"

#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/math/random.h"
#include "game/foundation/hash_combine.h"

namespace game {

void IntRange::declareFields(engine::Fields<IntRange>& f) { f.field("from", &IntRange::from).field("to", &IntRange::to); }

namespace {

// Two's-complement arithmetic through uint32, so an overflow wraps instead of being undefined.
std::int32_t wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }
// INT32_MAX + 1 gives INT32_MIN here.
std::int32_t add(std::int32_t a, std::int32_t b) { return wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)); }
std::int32_t subtract(std::int32_t a, std::int32_t b) { return wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)); }
std::int32_t multiply(std::int32_t a, std::int32_t b) { return wrap(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b)); }
// The caller must rule out b == 0. The -1 case is split off because INT32_MIN / -1 is the one
// remaining quotient that does not fit.
std::int32_t divide(std::int32_t a, std::int32_t b) {
    if (b == -1) return wrap(0u - static_cast<std::uint32_t>(a));  // INT32_MIN / -1 wraps to INT32_MIN
    return a / b;
}

}  // namespace

std::int32_t IntRange::randomInclusive() const { return engine::sharedRandom().rangeInclusive(from, to); }
std::int32_t IntRange::randomExclusive() const { return engine::sharedRandom().range(from, to); }

// Prints the half-open form whichever way the range is drawn.
std::string IntRange::toString() const {
    return "IntRange (" + std::to_string(from) + " ..< " + std::to_string(to) + ")";
}

// A negative factor reverses the order: 1..3 times -1 becomes -1..-3, from which both draws return
// from.
IntRange operator*(const IntRange& r, std::int32_t s) { return {multiply(r.from, s), multiply(r.to, s)}; }
IntRange operator*(std::int32_t s, const IntRange& r) { return r * s; }
IntRange operator/(const IntRange& r, std::int32_t s) {
    // Checked before either bound is divided, as an integer division by zero is undefined rather
    // than an exception.
    if (s == 0) throw std::domain_error("IntRange divided by zero");
    return {divide(r.from, s), divide(r.to, s)};
}
IntRange operator+(const IntRange& r, std::int32_t s) { return {add(r.from, s), add(r.to, s)}; }
IntRange operator+(std::int32_t s, const IntRange& r) { return r + s; }
IntRange operator-(const IntRange& r, std::int32_t s) { return {subtract(r.from, s), subtract(r.to, s)}; }

}  // namespace game

// The from hash acts as the seed, so the order of the bounds counts. Equal ranges hash equally, as
// operator== compares the same two fields.
size_t std::hash<game::IntRange>::operator()(const game::IntRange& range) const noexcept {
    return game::hashCombine(std::hash<std::int32_t>{}(range.from), std::hash<std::int32_t>{}(range.to));
}
