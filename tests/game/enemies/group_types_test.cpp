// Level data can build groups, placeholders, spawners and arenas, and bind their operations.
#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "game/enemies/arena_controller.h"
#include "game/enemies/enemy_group.h"
#include "game/enemies/enemy_placeholder.h"
#include "game/enemies/enemy_spawner.h"
#include "game/physics/layer_probe.h"
#include "tests/game/enemies/group_world.h"

namespace {

using enemy_tests::GroupWorld;
using game::ArenaController;
using game::EnemyGroup;

// The references run ahead of the objects they name: the arena on the root points to the probe,
// chest and waves among its children. The child list has Wave B before Wave A while the wave lists
// them the other way round, so finding Wave B at index 1 shows that the order comes from the
// field. Wave A is inactive, which keeps its groups asleep until the test shows it.
constexpr const char* kArena = R"({
  "id": "root", "name": "Arena",
  "components": [
    {"type": "ArenaController", "fields": {
      "waves": [{"enemyGroupObjects": [{"ref": "waveA"}, {"ref": "waveB"}], "healthDropChance": 0.25}],
      "rewards": [{"waveNumber": 1, "rewardObject": {"ref": "chest"}}],
      "delayBetweenWaves": 2, "aggroDelay": 1, "backToHubScene": "Hub",
      "healthDropTemplate": {"template": "heart"}, "poofTemplate": {"template": "poof"},
      "playerProbe": {"ref": "probe"}
    }}
  ],
  "children": [
    {"id": "probe", "name": "Entrance", "components": [{"type": "LayerProbe", "fields": {"layerMask": 1}}]},
    {"id": "chest", "name": "Chest", "active": false},
    {"id": "spawner", "name": "Spawner", "components": [{"type": "EnemySpawner", "fields": {"size": [1, 0, 2]}}]},
    {"id": "waveB", "name": "Wave B", "active": false},
    {"id": "waveA", "name": "Wave A", "active": false, "children": [
      {"id": "camp", "name": "Camp", "components": [{"type": "EnemyGroup", "fields": {
        "destroyOnDefeat": false, "startNonAggroable": true,
        "onDefeat": [
          {"target": "spawner", "component": "EnemySpawner", "operation": "spawnEnemy", "argument": {"template": "imp"}},
          {"target": "other", "component": "EnemyGroup", "operation": "setAggroable", "argument": true}
        ]}}],
       "children": [
         {"name": "Spot", "components": [{"type": "EnemyPlaceholder", "fields": {
           "template": {"template": "imp"}, "makeSpecialEnemy": "always"}}]}
       ]},
      {"id": "other", "name": "Other Camp", "components": [{"type": "EnemyGroup", "fields": {"autoUpdate": false, "destroyOnDefeat": false}}]}
    ]}
  ]
})";

// Covers two things in turn: that the fields, references and templates arrive in the components as
// written, and that the bound operations run with their arguments when the camp is defeated.
TEST(GroupTypes, AnArenaWithItsWavesGroupsAndBindingsComesFromLevelData) {
    GroupWorld w;
    // The database was created before this file existed, so it has to be written before load asks
    // for it by name.
    w.scratch.write("content/templates/arena.json", kArena);
    const engine::Template* made = w.load("arena");
    ASSERT_NE(made, nullptr);
    engine::GameObject* root = engine::instantiate(*made, w.world.scene());
    ASSERT_NE(root, nullptr);

    auto* arena = root->getComponent<ArenaController>();
    ASSERT_EQ(arena->waves.size(), 1u);
    ASSERT_EQ(arena->waves[0].enemyGroupObjects.size(), 2u);
    EXPECT_EQ(arena->waves[0].enemyGroupObjects[1]->name(), "Wave B");
    EXPECT_FLOAT_EQ(arena->waves[0].healthDropChance, 0.25f);
    ASSERT_EQ(arena->rewards.size(), 1u);
    EXPECT_EQ(arena->rewards[0].waveNumber, 1);
    EXPECT_EQ(arena->rewards[0].rewardObject->name(), "Chest");
    EXPECT_FLOAT_EQ(arena->delayBetweenWaves, 2);
    EXPECT_FLOAT_EQ(arena->aggroDelay, 1);
    EXPECT_EQ(arena->backToHubScene, "Hub");
    // Compared by address: a template named in level data must be the very one that load returned
    // earlier, not a second copy.
    EXPECT_EQ(arena->healthDropTemplate, w.heart);
    EXPECT_EQ(arena->poofTemplate, w.poof);
    EXPECT_EQ(arena->playerProbe->name(), "Entrance");
    // No wave has begun, since nothing has been stepped or started yet.
    EXPECT_EQ(arena->currentWaveIndex, -1);

    // Wave A is still inactive here, so find has to reach through inactive objects.
    engine::Transform* camp = root->transform().find("Wave A/Camp");
    ASSERT_NE(camp, nullptr);
    auto* group = camp->gameObject().getComponent<EnemyGroup>();
    EXPECT_FALSE(group->destroyOnDefeat);
    EXPECT_TRUE(group->startNonAggroable);
    auto* other = root->transform().find("Wave A/Other Camp")->gameObject().getComponent<EnemyGroup>();
    auto* spawner = root->transform().find("Spawner")->gameObject().getComponent<game::EnemySpawner>();
    EXPECT_FLOAT_EQ(spawner->size.z, 2);

    // The wave shows: the camp wakes its placeholder; its defeat spawns an imp and lets the other
    // camp's fighter notice the boy.
    enemy_tests::EnemyParts fighter = w.addFighter(*other, 0, 90);
    // Showing the wave after the fighter has been added means that both camps start with their
    // members in place. The step gives the placeholder time to bring its imp into the camp.
    root->transform().find("Wave A")->gameObject().setActive(true);
    w.step();
    EXPECT_EQ(group->initialEnemyCount(), 1);
    // Set to false just before the defeat, so the true found at the end can come only from the
    // camp's setAggroable binding.
    other->setAggroable(false);
    group->killAll();
    w.step();
    // The group can still be read because destroyOnDefeat is false in the level data.
    EXPECT_TRUE(group->defeated);
    // clones counts live objects at the scene's root, so the imp killed in the camp does not count
    // and the one found is the spawner's.
    EXPECT_EQ(w.clones("Imp"), 1);
    // The call went to the other group, which passed it on to its member's aggro component.
    EXPECT_TRUE(fighter.enemy->aggro->aggroable);
}

}  // namespace
