#pragma once
// Headstone: placed where the boy died. It takes part of one collected resource, shows the loss on
// the death screen, sets up the drop that gives part of it back, and picks more guards for a
// bigger loss.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/player/headstone_parts.h"

namespace engine {
class Template;
}

namespace game {

struct ResourceType;
class DeathScreenUI;
class PlayerInventory;

class Headstone : public engine::Component {
public:
    float minPercentageLost = 0;  // fractions 0..1 of the collected amount
    float maxPercentageLost = 0;
    float percentageDropped = 0;  // fraction of the loss given back as pickups
    engine::Ref<HeadstoneDrop> retrieveSpawnDrop;
    std::vector<const ResourceType*> deathResources;
    std::vector<const engine::Template*> deathPickups;  // one per entry of deathResources
    engine::Ref<GuardGroup> guardGroup;
    std::vector<engine::Ref<engine::GameObject>> enemyGuards;  // placeholders, at least five

    void activate(PlayerInventory* inventoryController, DeathScreenUI* deathScreenUi);
    void scaleDifficulty(int resourcesLost);
    // Digits of the loss plus one, 1..5; 0 lost gives 1.
    static int guardsFor(int resourcesLost);

    static void declareFields(engine::Fields<Headstone>& f);
};

}  // namespace game
