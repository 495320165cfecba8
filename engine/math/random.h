#pragma once
// The engine's only random number generator: xoshiro128** seeded through splitmix64, with our
// own conversions to floats and ranges, so a seed gives the same sequence on every platform and
// library version. Not thread-safe: give each thread its own Random.
#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Random {
public:
    static constexpr std::uint64_t defaultSeed = 0x4B65737472656C31ull;

    explicit Random(std::uint64_t seed = defaultSeed) { this->seed(seed); }

    // Restarts the sequence; equal seeds give equal sequences.
    void seed(std::uint64_t seed);

    // 32 uniformly random bits.
    std::uint32_t nextUInt();

    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform between a and b, both ends included (a > b is allowed).
    float range(float a, float b);
    // Uniform integer in [a, b); a when b <= a.
    int range(int a, int b);
    // Uniform integer in [a, b]; a when b < a.
    int rangeInclusive(int a, int b);

    // Uniform point inside (or on) the unit sphere / circle.
    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    // Uniform unit-length direction.
    Vector3 onUnitSphere();
    // Uniformly distributed rotation.
    Quaternion rotation();

private:
    // Uniform integer in [0, bound) without modulo bias; bound must be > 0.
    std::uint32_t below(std::uint32_t bound);

    std::uint32_t state_[4] = {};
};

// The process-wide source used where no other generator is handed in. Starts from
// Random::defaultSeed, so runs repeat; the engine and tests reseed it when they need to.
Random& sharedRandom();

}  // namespace engine
