/*
 * Produces random numbers, points and rotations from 128 bits of state that only seed() and
 * nextUInt() change. The other methods all draw through nextUInt(), so the number and order of
 * draws decide what later calls return. Changing either changes the results for a given seed. The
 * rejection loops use a varying number of draws.
 */
#include "engine/math/random.h"

#include <cmath>

namespace engine {
namespace {

// Advances s through the reference, so calls in a row give different words even from seed 0.
std::uint64_t splitMix64(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1..31, because a shift by 32 is undefined.
constexpr std::uint32_t rotl(std::uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }

}  // namespace

void Random::seed(std::uint64_t seed) {
    std::uint64_t s = seed;
    const std::uint64_t a = splitMix64(s);
    const std::uint64_t b = splitMix64(s);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32);
    // The all-zero state would only ever produce zeros.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

std::uint32_t Random::nextUInt() {
    // The result comes from the state before it advances. The updates below feed one another, so
    // their order is part of the sequence, and t must be saved before state_[1] changes.
    const std::uint32_t result = rotl(state_[1] * 5u, 7) * 9u;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 11);
    return result;
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: every result is exact and both 0 and 1 can come up.
    return static_cast<float>(nextUInt() >> 8) / 16777215.0f;
}

float Random::range(float a, float b) {
    const float t = value();
    // Weighted form so t == 0 gives exactly a and t == 1 exactly b.
    const float r = a * (1.0f - t) + b * t;
    const float lo = a < b ? a : b, hi = a < b ? b : a;
    // Rounding in the weighted sum could land just outside the ends.
    return mathf::clamp(r, lo, hi);
}

std::uint32_t Random::below(std::uint32_t bound) {
    // Lemire's multiply-and-reject method.
    std::uint64_t m = std::uint64_t{nextUInt()} * bound;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound, the number of draws to reject so that each result is equally
        // likely; for bound 6 it is 4. It is always less than bound, so the outer test skips this
        // slow division for most draws when bound is small.
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = std::uint64_t{nextUInt()} * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // The subtraction is done in 64 bits because b - a can overflow int; the widest span, 2^32 -
    // 1, still fits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(static_cast<std::int64_t>(a) + below(span));
}

int Random::rangeInclusive(int a, int b) {
    if (b < a) return a;
    const std::int64_t span = static_cast<std::int64_t>(b) - a + 1;
    // The full int range has a span of 2^32, which would be cut to 0 and break below(), so a raw
    // draw is used.
    const std::uint32_t offset = span > 0xFFFFFFFFll ? nextUInt() : below(static_cast<std::uint32_t>(span));
    return static_cast<int>(static_cast<std::int64_t>(a) + offset);
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        // Braces fix the order of the draws as x, y, z; about 52 percent of the points in the cube
        // fall inside the sphere.
        const Vector3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float sqr = p.sqrMagnitude();
        // Points within 0.01 of the centre are redrawn, since scaling up very short vectors
        // magnifies their rounding.
        if (sqr > 1e-4f) return p / std::sqrt(sqr);
    }
}

Quaternion Random::rotation() {
    // Shoemake's uniform rotation from three uniform numbers.
    const float u1 = value(), u2 = value() * 2.0f * mathf::pi, u3 = value() * 2.0f * mathf::pi;
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

// Built on the first call, and later calls share its state.
Random& sharedRandom() {
    static Random shared;
    return shared;
}

}  // namespace engine
