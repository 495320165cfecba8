// What makes a plain object a sword target: PushbackBody shoves its rigid body by the hit's
// pushback, more the lighter it is; ObjectDropSpawner drops copies of level objects when it breaks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "game/physics/damageable.h"
#include "game/physics/object_drop_spawner.h"
#include "game/physics/physics_types.h"
#include "game/physics/pushback_body.h"
#include "tests/game/physics/physics_fixture.h"

using namespace engine;
using game::Damageable;
using game::Pushback;
using physics_tests::PhysicsTest;

namespace {

class TrainingTargetTest : public PhysicsTest {
protected:
    // Copies are made of the types the global registry knows.
    TrainingTargetTest() {
        registerPhysicsEngineTypes(TypeRegistry::global());
        game::registerPhysicsTypes(TypeRegistry::global());
    }

    // A target of `mass` at the origin, floating (no gravity), shoved by its hits.
    Rigidbody* target(float mass, float lift = 0) {
        GameObject& made = box("Target", {}, {1, 1, 1})->gameObject();
        auto* body = made.addComponent<Rigidbody>();
        body->setMass(mass);
        body->setUseGravity(false);
        auto* health = made.addComponent<Damageable>();
        health->maxHealth = 1000;
        health->setHealth(1000);
        made.addComponent<game::PushbackBody>()->lift = lift;
        step();  // started: listening to its Damageable
        return body;
    }
};

TEST_F(TrainingTargetTest, AHitShovesTheBodyAwayFromTheAttackerByItsForceOverItsMass) {
    struct Case {
        const char* what;
        float mass;
        float lift;
        Vector3 from;
        float force;
        Vector3 velocity;  // right after the hit
    };
    const Case cases[] = {
        {"light, from the left", 2, 0, {-3, 0, 0}, 5, {2.5f, 0, 0}},
        {"heavy, from the left", 80, 0, {-3, 0, 0}, 5, {0.0625f, 0, 0}},
        // The unit vector from the attacker, its vertical part dropped: 0.6 of the force.
        {"from above and behind", 2, 0, {0, 4, -3}, 5, {0, 0, 1.5f}},
        {"with lift it leaves the ground", 2, 0.4f, {-3, 0, 0}, 50, {25, 10, 0}},
        {"no force", 2, 0.4f, {-3, 0, 0}, 0, {0, 0, 0}},
        {"struck from straight above", 2, 0.4f, {0, 3, 0}, 5, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody* body = target(c.mass, c.lift);
        body->gameObject().getComponent<Damageable>()->takeDamage(10, Pushback{c.from, c.force});
        step();
        const Vector3 v = body->velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-3);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-3);
        destroy(&body->gameObject());
        step();
    }
}

TEST_F(TrainingTargetTest, TheKillingHitDoesNotShove) {
    Rigidbody* body = target(2);
    body->gameObject().getComponent<Damageable>()->takeDamage(5000, Pushback{{-3, 0, 0}, 5});
    step();
    EXPECT_EQ(body->velocity().x, 0);
}

class DropSpawnerTest : public TrainingTargetTest {
protected:
    // Switched-off patterns, and a breakable crate at (5, 0, 5) that drops them.
    DropSpawnerTest() {
        gem = object("Gem");
        gem->addComponent<Rigidbody>()->setUseGravity(false);
        gem->setActive(false);
        shard = object("Shard");
        shard->setActive(false);
        crate = object("Crate", {5, 0, 5});
        drops = crate->addComponent<game::ObjectDropSpawner>();
        drops->randomSpawnedObjects = {Ref<GameObject>(gem), Ref<GameObject>(shard)};
        health = crate->addComponent<Damageable>();
        health->spawnOnDeath = Ref<game::DropSpawner>(drops);
        health->destroyOnDeath = Ref<GameObject>(crate);
    }
    std::vector<GameObject*> copies() {
        std::vector<GameObject*> found;
        for (const auto& root : world.scene().roots()) {
            if (root->alive() && (root->name() == "Gem(Clone)" || root->name() == "Shard(Clone)")) found.push_back(root.get());
        }
        return found;
    }

    GameObject* gem = nullptr;
    GameObject* shard = nullptr;
    GameObject* crate = nullptr;
    game::ObjectDropSpawner* drops = nullptr;
    Damageable* health = nullptr;
};

TEST_F(DropSpawnerTest, ABreakingCrateDropsSwitchedOnCopiesAboveItself) {
    drops->spawnCountMin = 2;
    drops->spawnCountMax = 4;
    const float scatter = drops->scatter;
    health->takeDamage(100);
    step();
    EXPECT_EQ(world.scene().find("Crate"), nullptr);  // broken
    const std::vector<GameObject*> made = copies();
    ASSERT_GE(made.size(), 2u);
    ASSERT_LE(made.size(), 4u);
    for (GameObject* copy : made) {
        EXPECT_TRUE(copy->activeSelf());
        const Vector3 p = copy->transform().position();
        EXPECT_NEAR(p.y, 1, 0.1);  // spawnHeight above the crate (a tossed one has risen a step)
        EXPECT_LE(Vector3(p.x - 5, 0, p.z - 5).magnitude(), scatter + 1e-4f);
        if (copy->name() == "Gem(Clone)") {
            auto* body = copy->getComponent<Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_GT(body->velocity().y, 0);  // tossed up
        }
    }
    EXPECT_FALSE(gem->activeSelf());  // the patterns stay as they were
    EXPECT_FALSE(shard->activeSelf());
}

TEST_F(DropSpawnerTest, CountsStayWithinTheirRangeAndMissingPatternsDropNothing) {
    struct Case {
        const char* what;
        int min, max;
        bool patternsGone;
        size_t least, most;
    };
    const Case cases[] = {{"exactly three", 3, 3, false, 3, 3},
                          {"max below min: min", 3, 1, false, 3, 3},
                          {"none asked", 0, 0, false, 0, 0},
                          {"patterns destroyed", 2, 2, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (GameObject* old : copies()) destroy(old);
        drops->spawnCountMin = c.min;
        drops->spawnCountMax = c.max;
        if (c.patternsGone) {
            destroy(gem);
            destroy(shard);
        }
        step();
        drops->spawnDrop();
        step();
        EXPECT_GE(copies().size(), c.least);
        EXPECT_LE(copies().size(), c.most);
    }
}

}  // namespace
