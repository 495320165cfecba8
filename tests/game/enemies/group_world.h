#pragma once
// The combat world with what groups and arenas need: small enemy templates in a scratch content
// folder (a fighting imp, one that drops coins, one that can be made special), pickups and an
// appearance effect, and helpers that build groups of real enemies under a group object.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"
#include "game/enemies/enemy_group.h"
#include "game/enemies/enemy_placeholder.h"
#include "game/enemies/hiding_switch.h"
#include "game/enemies/special_enemy_activation.h"
#include "tests/game/enemies/enemy_combat_world.h"

namespace enemy_tests {

// Stands in for the special-enemy behaviour: counts its activations.
struct TestSpecial : engine::Component, game::SpecialEnemyActivation {
    int activations = 0;
    void activate() override { ++activations; }
};

// Stands in for the hiding behaviour: remembers what it was told.
struct TestHiding : engine::Component, game::HidingSwitch {
    bool hidden = false;
    int calls = 0;
    void setHidden(bool value) override {
        hidden = value;
        ++calls;
    }
};

// Hears a group's reports; each may run an extra action first.
struct GroupListener : engine::Component, game::EnemyGroup::Callback {
    int aggro = 0;
    int defeat = 0;
    int attacked = 0;
    std::function<void(game::EnemyGroup&)> onAggro;
    std::function<void(game::EnemyGroup&)> onDefeat;
    std::function<void(game::EnemyGroup&)> onAttacked;
    void onEnemyGroupAggro(game::EnemyGroup& group) override {
        ++aggro;
        if (onAggro) onAggro(group);
    }
    void onEnemyGroupDefeat(game::EnemyGroup& group) override {
        ++defeat;
        if (onDefeat) onDefeat(group);
    }
    void onEnemyGroupAttacked(game::EnemyGroup& group) override {
        ++attacked;
        if (onAttacked) onAttacked(group);
    }
};

// Radius 5 aggro, 100 health; the root is destroyed on death.
inline constexpr const char* kImpTemplate = R"({
  "id": "root", "name": "Imp", "position": [0, 7, 0], "rotation": [0, 0.7071068, 0, 0.7071068],
  "components": [
    {"type": "Damageable", "id": "damageable", "fields": {"maxHealth": 100, "health": 100, "type": "enemy"}},
    {"type": "Enemy", "id": "hub", "fields": {"damagable": {"ref": "damageable"}, "health": {"ref": "health"},
                                              "aggro": {"ref": "aggro"}}},
    {"type": "EnemyAggro", "id": "aggro", "fields": {"enemy": {"ref": "hub"}, "playerSearchRadius": 5}},
    {"type": "EnemyHealth", "id": "health", "fields": {"enemy": {"ref": "hub"}}}
  ]
})";

// An imp that always drops two coins on death.
inline constexpr const char* kCoinImpTemplate = R"({
  "id": "root", "name": "Coin Imp",
  "components": [
    {"type": "SpawnDrop", "id": "drop", "fields": {"guaranteedSpawnedObjects": [{"obj": {"template": "coin"}, "count": 2}]}},
    {"type": "Damageable", "id": "damageable", "fields": {"maxHealth": 100, "health": 100, "type": "enemy",
                                                          "spawnOnDeath": {"ref": "drop"}}},
    {"type": "Enemy", "id": "hub", "fields": {"damagable": {"ref": "damageable"}, "health": {"ref": "health"},
                                              "aggro": {"ref": "aggro"}, "spawnDrop": {"ref": "drop"}}},
    {"type": "EnemyAggro", "id": "aggro", "fields": {"enemy": {"ref": "hub"}, "playerSearchRadius": 5}},
    {"type": "EnemyHealth", "id": "health", "fields": {"enemy": {"ref": "hub"}}}
  ]
})";

inline constexpr const char* kSpecialImpTemplate = R"({
  "id": "root", "name": "Special Imp",
  "components": [
    {"type": "Enemy", "id": "hub"},
    {"type": "TestSpecial"}
  ]
})";

class GroupWorld : public EnemyCombatWorld {
public:
    GroupWorld() {
        world.services().types().registerComponent<TestSpecial>("TestSpecial");
        world.services().types().registerComponent<TestHiding>("TestHiding");
        scratch.write("content/templates/imp.json", kImpTemplate);
        scratch.write("content/templates/coin_imp.json", kCoinImpTemplate);
        scratch.write("content/templates/special_imp.json", kSpecialImpTemplate);
        scratch.write("content/templates/coin.json", R"({"id": "root", "name": "Coin"})");
        scratch.write("content/templates/heart.json", R"({"id": "root", "name": "Heart"})");
        scratch.write("content/templates/poof.json", R"({"id": "root", "name": "Poof"})");
        database = std::make_unique<engine::AssetDatabase>(scratch.path() / "content", world.services().types());
        imp = load("imp");
        coinImp = load("coin_imp");
        specialImp = load("special_imp");
        heart = load("heart");
        poof = load("poof");
    }

    const engine::Template* load(const std::string& name) {
        const engine::Template* loaded = database->loadTemplate(name);
        EXPECT_NE(loaded, nullptr) << name;
        return loaded;
    }

    // A group object (autoUpdate off: members are given by the test).
    game::EnemyGroup* makeGroup(const std::string& name, const engine::Vector3& position = {},
                                engine::GameObject* parent = nullptr) {
        engine::GameObject* object = world.create(name, parent);
        object->transform().setPosition(position);
        auto* group = object->addComponent<game::EnemyGroup>();
        group->autoUpdate = false;
        return group;
    }

    // A placeholder under `group` at `position`.
    game::EnemyPlaceholder* addPlaceholder(game::EnemyGroup& group, const engine::Vector3& position,
                                           const engine::Template* made = nullptr) {
        engine::GameObject* marker = world.create("Placeholder", &group.gameObject());
        marker->transform().setPosition(position);
        auto* placeholder = marker->addComponent<game::EnemyPlaceholder>();
        placeholder->enemyTemplate = made ? made : imp;
        group.placeholders.emplace_back(placeholder);
        return placeholder;
    }

    // A walking, fighting enemy (health and aggro) standing under `group` at (x, z).
    EnemyParts addFighter(game::EnemyGroup& group, float x, float z, float searchRadius = 10) {
        EnemyParts parts = spawn({x, 0, z}, "Fighter");
        parts.movement->enableDefaultBehavior = false;
        addHealth(parts, 100);
        addAggro(parts)->playerSearchRadius = searchRadius;
        parts.root->transform().setParent(&group.gameObject().transform(), true);
        group.enemies.emplace_back(parts.enemy);
        return parts;
    }

    // A member that only is: a hub on an object, no body.
    game::Enemy* addStill(game::EnemyGroup& group, const engine::Vector3& position) {
        engine::GameObject* object = world.create("Still", &group.gameObject());
        object->transform().setPosition(position);
        auto* enemy = object->addComponent<game::Enemy>();
        group.enemies.emplace_back(enemy);
        return enemy;
    }

    GroupListener* listen(game::EnemyGroup& group, const std::string& name = "Listener") {
        auto* listener = world.create(name)->addComponent<GroupListener>();
        group.registerCallback(listener);
        return listener;
    }

    // Objects at the scene's root named `name` + "(Clone)".
    int clones(const std::string& name) {
        int count = 0;
        for (const auto& root : world.scene().roots()) {
            if (root->alive() && root->name() == name + "(Clone)") ++count;
        }
        return count;
    }

    const engine::Template* imp = nullptr;
    const engine::Template* coinImp = nullptr;
    const engine::Template* specialImp = nullptr;
    const engine::Template* heart = nullptr;
    const engine::Template* poof = nullptr;
};

}  // namespace enemy_tests
