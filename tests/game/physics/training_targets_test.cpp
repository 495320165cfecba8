// What makes a plain object a sword target: PushbackBody shoves its rigid body by the hit's
// pushback, more the lighter it is.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "game/physics/damageable.h"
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

}  // namespace
