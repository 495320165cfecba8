#pragma once
// Gems for the boy of the demo level, as the level's own pickups give them: one reward gem set
// down at his feet and collected, the rest added to what he carries.
#include "engine/assets/instantiate.h"
#include "engine/core/transform.h"
#include "game/state/resource_type.h"
#include "game/world/inventory_controller.h"
#include "tests/scenarios/scenario_content.h"

namespace scenario_test {

// The gem kind, once the boy carries `count` (at least 1) of it; nullptr when the level lacks the
// boy, its reward gem or its inventory.
inline const game::ResourceType* giveDemoLevelGems(ContentWorld& content, int count) {
    engine::GameObject* boy = content.find("Boy");
    engine::GameObject* reward = content.find("Reward Gem 1");
    auto* inventory = content.world().scene().findObjectOfType<game::InventoryController>();
    if (!boy || !reward || !inventory) return nullptr;
    engine::GameObject* gem = engine::instantiate(*reward);
    if (!gem) return nullptr;
    gem->transform().setPosition(boy->transform().position() + engine::Vector3(0, -0.9f, 1.5f));
    gem->setActive(true);
    content.world().runFor(2.0);
    const game::ResourceType* gems = nullptr;
    for (const auto& element : inventory->collectedResources.elements) {
        if (element.type && element.type->id == "gem") gems = element.type;
    }
    if (gems && count > 1) inventory->addCollectedResource(gems, count - 1);
    return gems;
}

}  // namespace scenario_test
