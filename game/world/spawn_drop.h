#pragma once
// SpawnDrop: what an object drops when it dies (a Damageable's death, a mined rock, an enemy).
// Guaranteed entries always come; then a whole number of random draws from spawnCountMin to
// spawnCountMax picks among the random entries, by weight (Sum) or by probability (Percentage,
// where chances adding up to less than 1 may pick nothing). Each copy appears 3 units above the
// spawner with the template's rotation turned by a random whole number of degrees about the
// vertical, and flies out through its ItemSpawn when it has one.
#include <cstdint>
#include <vector>

#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "game/physics/drop_spawner.h"
#include "game/player/headstone_parts.h"

namespace engine {
class Template;
}

namespace game {

class SpawnDrop : public engine::Component, public DropSpawner, public HeadstoneDrop {
public:
    struct ObjectAndCount {
        const engine::Template* obj = nullptr;
        float count = 0;  // spawned ⌈count⌉ times; 0 or less: never
        static void declareFields(engine::Fields<ObjectAndCount>& f);
    };
    struct ObjectAndChance {
        const engine::Template* obj = nullptr;
        float chance = 0;
        static void declareFields(engine::Fields<ObjectAndChance>& f);
    };
    enum class RandomChanceType { Sum = 0, Percentage = 1 };

    std::vector<ObjectAndCount> guaranteedSpawnedObjects;
    std::vector<ObjectAndChance> randomSpawnedObjects;
    std::int32_t spawnCountMin = 1;  // spawnCountMax is the DropSpawner's (a sword hit raises it)
    RandomChanceType randomChanceType = RandomChanceType::Sum;

    SpawnDrop() { spawnCountMax = 1; }

    void spawnDrop() override;
    std::int32_t randomDropCount() const override { return static_cast<std::int32_t>(randomSpawnedObjects.size()); }
    // The headstone's drop: the random list becomes `pickup` alone, drawn exactly `count` times.
    void setSingleDrop(const engine::Template* pickup, int count) override;
    // An arena wave's drop: nothing guaranteed, one draw that gives `drop` with probability `chance`.
    void setSingleChanceDrop(const engine::Template* drop, float chance);

    // One copy of `item`, placed and sent off as every drop is; nullptr when it could not be made.
    engine::GameObject* spawnTemplate(const engine::Template& item);

    static void declareFields(engine::Fields<SpawnDrop>& f);

private:
    const engine::Template* drawRandom() const;
};

}  // namespace game

template <>
struct engine::EnumNames<game::SpawnDrop::RandomChanceType> {
    static constexpr engine::EnumName<game::SpawnDrop::RandomChanceType> names[] = {
        {game::SpawnDrop::RandomChanceType::Sum, "Sum"}, {game::SpawnDrop::RandomChanceType::Percentage, "Percentage"}};
};
