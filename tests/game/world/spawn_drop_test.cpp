// What things drop: SpawnDrop's guaranteed and random entries, where the copies appear, and how
// ItemSpawn sends them off.
#include "game/world/spawn_drop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "game/physics/damageable.h"
#include "game/physics/levitating.h"
#include "game/world/item_spawn.h"
#include "tests/game/world/drop_templates.h"
#include "tests/support/test_world.h"

using world_test::DropTemplates;

namespace {

// Drops templates into a small physics scene and checks what comes out, first through SpawnDrop
// and then through ItemSpawn. In the SpawnDrop tests a DropWorld has its drop's fields set,
// spawnDrop() is called and the scene's roots are read, by name or one by one. Random picks are
// judged by statistics or by limits that any draw must meet. The ItemSpawn tests instantiate a
// template themselves, call onSpawned() and, where a body should move, step the world so that the
// forces act.
struct DropWorld {
    testing_support::TestWorld world{testing_support::TestWorld::withPhysics};
    DropTemplates templates{world};
    engine::GameObject* spawner = world.create("Spawner");
    game::SpawnDrop* drop = spawner->addComponent<game::SpawnDrop>();

    DropWorld() { spawner->transform().setPosition({5, 1, -2}); }

    // Live copies at the scene's root, by name.
    std::map<std::string, int> copies() {
        std::map<std::string, int> named;
        for (const auto& root : world.engine().scene().roots()) {
            // A destroyed root can still be in the list, so only living ones count. Leaving out
            // the spawner keeps the map to drops alone.
            if (root->alive() && root.get() != spawner) ++named[root->name()];
        }
        return named;
    }
    void clear() {
        for (const auto& root : world.engine().scene().roots()) {
            if (root.get() != spawner) engine::destroy(root.get());
        }
        // The step lets the destructions finish, so the next round starts with only the spawner
        // left at the root.
        world.step();
    }
};

TEST(SpawnDropGuaranteed, EachEntryComesTheCeilingOfItsCountTimes) {
    DropWorld w;
    // Fractions round up, so 1.01 gives 2, while 0 and -1 give nothing. The null entry added to
    // each case must be passed over.
    const std::pair<float, int> cases[] = {{1, 1}, {1.01f, 2}, {0.5f, 1}, {2.3f, 3}, {0, 0}, {-1, 0}};
    for (auto [count, expected] : cases) {
        SCOPED_TRACE(count);
        w.clear();
        w.drop->guaranteedSpawnedObjects = {{w.templates.a, count}, {nullptr, 4}};
        w.drop->spawnDrop();  // no random entries: the one draw picks nothing
        EXPECT_EQ(w.copies()["A(Clone)"], expected);
        // copies() builds a new map on each call, so the zero entry that [] may add in the line
        // above is not counted here. At most one name also shows that the null entry left no
        // object.
        EXPECT_EQ(w.copies().size(), expected > 0 ? 1u : 0u);
    }
}

TEST(SpawnDropRandom, PercentagesAddingUpToHalfPickNothingAboutHalfTheTime) {
    DropWorld w;
    w.drop->randomChanceType = game::SpawnDrop::RandomChanceType::Percentage;
    w.drop->randomSpawnedObjects = {{w.templates.a, 0.2f}, {w.templates.b, 0.3f}};
    w.drop->spawnCountMin = w.drop->spawnCountMax = 1000;
    w.drop->spawnDrop();
    const auto made = w.copies();
    // The map is const, so [] cannot be used, and at() would throw for a name that was never
    // picked.
    const int a = made.count("A(Clone)") ? made.at("A(Clone)") : 0;
    const int b = made.count("B(Clone)") ? made.at("B(Clone)") : 0;
    EXPECT_NEAR(1000 - a - b, 500, 80);  // about five standard deviations
    // The standard deviation is √(1000 × 0.2 × 0.8), about 12.6, so 70 is over five of them. For b
    // it is about 14.5 against a tolerance of 75.
    EXPECT_NEAR(a, 200, 70);
    EXPECT_NEAR(b, 300, 75);
}

// The chance type is left at its default, which reads the values as shares of their sum: 1 and 3
// make a quarter and three quarters, so about 200 of 800 draws give A.
TEST(SpawnDropRandom, SumChancesAreWeightsAndAlwaysPick) {
    DropWorld w;
    w.drop->randomSpawnedObjects = {{w.templates.a, 1}, {w.templates.b, 3}};
    w.drop->spawnCountMin = w.drop->spawnCountMax = 800;
    w.drop->spawnDrop();
    auto made = w.copies();
    EXPECT_EQ(made["A(Clone)"] + made["B(Clone)"], 800);
    EXPECT_NEAR(made["A(Clone)"], 200, 65);
    // Weights of 0 pick nothing at all.
    w.clear();
    w.drop->randomSpawnedObjects = {{w.templates.a, 0}, {w.templates.b, 0}};
    w.drop->spawnCountMin = w.drop->spawnCountMax = 20;
    w.drop->spawnDrop();
    EXPECT_TRUE(w.copies().empty());
}

TEST(SpawnDropRandom, TheNumberOfDrawsStaysWithinItsRange) {
    DropWorld w;
    w.drop->randomSpawnedObjects = {{w.templates.a, 1}};
    struct Case {
        int min, max, least, most;
    };
    // Both ends of a range are allowed. A maximum below the minimum, as in 3 to 1, gives way to
    // the minimum, so exactly 3 copies come.
    for (const Case& c : {Case{2, 4, 2, 4}, Case{3, 3, 3, 3}, Case{3, 1, 3, 3}, Case{0, 0, 0, 0}}) {
        for (int run = 0; run < 8; ++run) {
            w.clear();
            w.drop->spawnCountMin = c.min;
            w.drop->spawnCountMax = c.max;
            w.drop->spawnDrop();
            const int made = w.copies()["A(Clone)"];
            EXPECT_GE(made, c.least);
            EXPECT_LE(made, c.most);
        }
    }
}

// The template leans 30 degrees about x. This shows that a copy keeps its template's rotation and
// that the random turn is applied on top of it, about the world's vertical.
TEST(SpawnDropPlacement, CopiesAppearThreeUpTurnedByWholeDegreesAboutTheVertical) {
    DropWorld w;
    w.drop->guaranteedSpawnedObjects = {{w.templates.tilted, 5}};
    w.drop->spawnDrop();
    const engine::Quaternion tilt = engine::Quaternion::euler(30, 0, 0);
    int seen = 0;
    for (const auto& root : w.world.engine().scene().roots()) {
        if (root->name() != "Tilted(Clone)") continue;
        ++seen;
        EXPECT_EQ(root->transform().position(), engine::Vector3(5, 4, -2));
        // What is left once the template's own rotation is taken off: a turn about y alone.
        const engine::Quaternion turn = root->transform().rotation() * tilt.inverse();
        const engine::Vector3 euler = turn.eulerAngles();
        // An angle just short of a full circle counts as a small negative one: 359.98 is read as
        // -0.02 and passes.
        EXPECT_NEAR(std::fmod(euler.x + 360, 360) < 180 ? euler.x : euler.x - 360, 0, 0.05);
        const float yaw = std::fmod(euler.y + 360.0f, 360.0f);
        // Whole degrees, with a little float noise (and an x = 180, z = 180 reading of the same turn).
        EXPECT_NEAR(yaw, std::round(yaw), 0.05) << yaw;
    }
    // Without this count the test would pass even if no root had the expected name.
    EXPECT_EQ(seen, 5);
}

// Seven copies of B are the six single draws plus the guaranteed one. That no A appears shows that
// setSingleDrop() replaces the random list instead of adding to it.
TEST(SpawnDropHeadstone, ASingleDropGivesExactlyThatManyOfThePickup) {
    DropWorld w;
    w.drop->randomSpawnedObjects = {{w.templates.a, 1}};
    w.drop->guaranteedSpawnedObjects = {{w.templates.b, 1}};  // kept: the headstone sets only the draws
    game::HeadstoneDrop& forHeadstone = *w.drop;
    forHeadstone.setSingleDrop(w.templates.b, 6);
    w.drop->spawnDrop();
    EXPECT_EQ(w.copies()["B(Clone)"], 7);
    EXPECT_EQ(w.copies().count("A(Clone)"), 0u);
}

TEST(SpawnDropDeath, ABreakingObjectDropsAboveItselfAndGoes) {
    DropWorld w;
    auto* health = w.spawner->addComponent<game::Damageable>();
    health->maxHealth = 100;
    health->setHealth(100);
    health->spawnOnDeath = engine::Ref<game::DropSpawner>(w.drop);
    health->destroyOnDeath = w.spawner;
    w.drop->randomSpawnedObjects = {{w.templates.a, 1}, {w.templates.b, 1}};
    w.drop->spawnCountMin = 2;
    w.drop->spawnCountMax = 4;
    // A Ref tests false once its object is gone, so the spawner's end can be checked without
    // following a raw pointer.
    const engine::Ref<engine::GameObject> crate = w.spawner;
    health->takeDamage(150);
    w.world.step();
    EXPECT_FALSE(crate);
    int made = 0;
    for (const auto& root : w.world.engine().scene().roots()) {
        if (!root->alive()) continue;
        ++made;
        EXPECT_EQ(root->transform().position(), engine::Vector3(5, 4, -2));
    }
    EXPECT_GE(made, 2);
    EXPECT_LE(made, 4);
}

// --- ItemSpawn ---

struct SpawnCase {
    game::ItemSpawn::SpawnMode mode;
    float vertical;
    float horizontal;
};

TEST(ItemSpawnModes, ARigidBodyIsSpunAndPushedByItsModesForces) {
    const SpawnCase cases[] = {{game::ItemSpawn::SpawnMode::defineOwn, 7, 2},
                               {game::ItemSpawn::SpawnMode::flyUp, 10, 40},
                               {game::ItemSpawn::SpawnMode::slingOut, 10, 80},
                               {game::ItemSpawn::SpawnMode::dropInPlace, 5, 3}};
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        DropWorld w;
        auto* item = w.templates.body ? engine::instantiate(*w.templates.body, w.world.scene()) : nullptr;
        ASSERT_NE(item, nullptr);
        auto* spawn = item->getComponent<game::ItemSpawn>();
        spawn->spawnMode = c.mode;
        spawn->onSpawned();
        w.world.step(2);  // one fixed step: the forces act for 0.02 s on a mass of 1
        auto* body = item->getComponent<engine::Rigidbody>();
        const engine::Vector3 v = body->velocity();
        EXPECT_NEAR(v.y, c.vertical * 0.02f, 1e-3);
        // The sideways forces are random, so only their limit is known: 80 allows a speed of at
        // most 1.6 either way. The extra 1e-4 absorbs float rounding.
        EXPECT_LE(std::abs(v.x), c.horizontal * 0.02f + 1e-4f);
        EXPECT_LE(std::abs(v.z), c.horizontal * 0.02f + 1e-4f);
        // The limits alone would also accept a body that was not pushed sideways at all.
        EXPECT_GT(std::abs(v.x) + std::abs(v.z), 0);
        EXPECT_GT(body->angularVelocity().magnitude(), 0);  // spun
    }
}

TEST(ItemSpawnModes, AHoveringBodyTakesThemAsOutsideForces) {
    DropWorld w;
    auto* item = engine::instantiate(*w.templates.hovering, w.world.scene());
    ASSERT_NE(item, nullptr);
    auto* body = item->getComponent<game::Levitating>();
    // Emptied first, so that the three entries counted below can only come from onSpawned(). They
    // are expected in the order up, x, z.
    body->outsideForces.clear();
    item->getComponent<game::ItemSpawn>()->onSpawned();
    ASSERT_EQ(body->outsideForces.size(), 3u);
    EXPECT_EQ(body->outsideForces[0].force, engine::Vector3(0, 10, 0));
    const engine::Vector3 left = body->outsideForces[1].force;
    const engine::Vector3 forward = body->outsideForces[2].force;
    EXPECT_LE(std::abs(left.x), 80);
    EXPECT_EQ(left.y, 0);
    EXPECT_EQ(left.z, 0);
    EXPECT_EQ(forward.x, 0);
    EXPECT_EQ(forward.y, 0);
    EXPECT_LE(std::abs(forward.z), 80);
}

TEST(ItemSpawnModes, AnUnknownModeIsReportedAndPushesNothing) {
    DropWorld w;
    auto* item = engine::instantiate(*w.templates.body, w.world.scene());
    ASSERT_NE(item, nullptr);
    auto* spawn = item->getComponent<game::ItemSpawn>();
    spawn->spawnMode = static_cast<game::ItemSpawn::SpawnMode>(7);
    spawn->onSpawned();
    EXPECT_TRUE(w.world.log().contains("Unknown case"));
    // Forces change a body's speed only when physics runs, so the zeros below mean something only
    // after these steps.
    w.world.step(2);
    EXPECT_EQ(item->getComponent<engine::Rigidbody>()->velocity(), engine::Vector3::zero());
    EXPECT_EQ(item->getComponent<engine::Rigidbody>()->angularVelocity(), engine::Vector3::zero());
}

TEST(ItemSpawnModes, TheItemTurnsAboutTheVerticalWhereItStands) {
    DropWorld w;
    auto* item = engine::instantiate(*w.templates.tilted, w.world.scene());
    ASSERT_NE(item, nullptr);
    item->transform().setPosition({1, 2, 3});
    auto* spawn = item->addComponent<game::ItemSpawn>();
    spawn->onSpawned();  // nothing to push: no body
    EXPECT_EQ(item->transform().position(), engine::Vector3(1, 2, 3));
    // Undoing the template's 30 degree tilt leaves the added turn alone. A turn about y does not
    // move the up vector, so up.y stays 1; a lean would make it smaller.
    const engine::Vector3 up = item->transform().rotation() * engine::Quaternion::euler(30, 0, 0).inverse() * engine::Vector3::up();
    EXPECT_NEAR(up.y, 1, 1e-4);
}

}  // namespace
