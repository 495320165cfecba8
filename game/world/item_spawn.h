#pragma once
// ItemSpawn: how a spawned item leaves its spawner. onSpawned turns it to a random heading and
// pushes it up and out with the forces of its mode: a hovering body (Levitating) gets them as
// outside forces, a plain rigid body as forces after a random spin.
#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"

namespace game {

class ItemSpawn : public engine::Component {
public:
    enum class SpawnMode { defineOwn = 0, flyUp = 1, slingOut = 2, dropInPlace = 3 };

    static constexpr float flyUpVertical = 10;
    static constexpr float flyUpHorizontal = 40;
    static constexpr float slingOutVertical = 10;
    static constexpr float slingOutHorizontal = 80;
    static constexpr float dropInPlaceVertical = 5;
    static constexpr float dropInPlaceHorizontal = 3;

    SpawnMode spawnMode = SpawnMode::defineOwn;
    float verticalForce = 0;       // defineOwn's
    float horizontalForceMax = 0;  // defineOwn's

    // An unknown mode logs "Unknown case" and the item gets no push.
    void onSpawned();

    static void declareFields(engine::Fields<ItemSpawn>& f);
};

}  // namespace game

template <>
struct engine::EnumNames<game::ItemSpawn::SpawnMode> {
    static constexpr engine::EnumName<game::ItemSpawn::SpawnMode> names[] = {
        {game::ItemSpawn::SpawnMode::defineOwn, "defineOwn"},
        {game::ItemSpawn::SpawnMode::flyUp, "flyUp"},
        {game::ItemSpawn::SpawnMode::slingOut, "slingOut"},
        {game::ItemSpawn::SpawnMode::dropInPlace, "dropInPlace"}};
};
