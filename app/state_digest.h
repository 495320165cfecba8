#pragma once
// StateDigest: a fingerprint of a running game, so two runs can be compared by one number. It
// covers what play changes: every object's world placement and active flag, every body's
// velocities, every Damageable's health, every animator's states, the save record and the shared
// random generator. Two runs that end equal in all of them print the same digest; one part that
// differs shows in its own number.
#include <cstdint>
#include <string>

namespace engine {
class Scene;
}

namespace app {

struct StateDigest {
    std::uint64_t transforms = 0;  // names, active flags, world positions and rotations
    std::uint64_t bodies = 0;      // velocities and angular velocities
    std::uint64_t health = 0;      // Damageables' health and whether they died
    std::uint64_t animators = 0;   // current and next state, with their playback times
    std::uint64_t save = 0;        // the save record as the file would hold it (0: none in memory)
    std::uint64_t random = 0;      // the shared random generator's state
    std::uint64_t value = 0;       // all of the above in one

    // 16 hexadecimal digits.
    static std::string hex(std::uint64_t part);
    std::string hex() const { return hex(value); }
};

StateDigest digestState(const engine::Scene& scene);

}  // namespace app
