// EnemyRotationMovement: dropping onto the ground at start and holding the heading without aggro;
// and the way the body reaches its siblings' interfaces through the hub's references.
#include "game/enemies/enemy_rotation_movement.h"

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "game/enemies/aggro_state.h"
#include "game/enemies/enemy.h"
#include "game/enemies/life_state.h"
#include "game/enemies/sibling.h"
#include "game/physics/levitating.h"
#include "tests/game/enemies/enemy_world.h"

namespace {

using engine::Vector3;

// Two runs of the same turret, 6 above the ground, differ only in pullToGround. The drop must
// happen when it is set and nothing may move when it is not, while the heading is taken over in
// both.
TEST(EnemyRotationMovement, DropsOntoTheGroundAndTakesItsHeadingFromWhereItFaces) {
    struct Case {
        bool pull;
        float expectedHeight;
    };
    for (const Case& c : {Case{true, 0.0f}, Case{false, 6.0f}}) {
        enemy_tests::EnemyWorld w;
        engine::GameObject* turret = w.world.create("Turret");
        turret->transform().setPosition({3, 6, 2});
        turret->transform().setRotation(engine::Quaternion::euler({0, 120, 0}));
        w.step();  // the ground is in the physics world
        // The batch holds activation back until both components are added and their fields are
        // set, so pullToGround is already in place when the component starts. Activated on its own
        // by addComponent, it could start with the default value instead.
        w.world.engine().beginActivationBatch();
        auto* hub = turret->addComponent<game::Enemy>();
        auto* rotation = turret->addComponent<game::EnemyRotationMovement>();
        rotation->enemy = hub;
        rotation->pullToGround = c.pull;
        w.world.engine().endActivationBatch();
        w.step();
        // The ground box is 1 thick and centred at -0.5, so its top is at 0. The turret ends
        // exactly there, with no hover height added.
        EXPECT_NEAR(turret->transform().position().y, c.expectedHeight, 1e-3f) << c.pull;
        EXPECT_NEAR(rotation->currentRotation, 120.0f, 1e-3f);
        // Without aggro it keeps its heading and leaves its orientation alone.
        const engine::Quaternion before = turret->transform().rotation();
        // The orientation is compared exactly afterwards, so even a tiny turn per frame, added up
        // over 30 frames, would fail.
        w.step(30);
        EXPECT_EQ(turret->transform().rotation(), before);
        EXPECT_NEAR(rotation->currentRotation, 120.0f, 1e-3f);
    }
}

// Together with the height of 6 above, this brackets the reach of the pull: 6 is within it and 25
// is not. No hub is assigned here, so the component must also start and step without one.
TEST(EnemyRotationMovement, AGroundTooFarBelowLeavesItWhereItIs) {
    enemy_tests::EnemyWorld w;
    engine::GameObject* turret = w.world.create("Turret");
    turret->transform().setPosition({0, 25, 0});
    w.step();
    w.world.engine().beginActivationBatch();
    auto* rotation = turret->addComponent<game::EnemyRotationMovement>();
    rotation->pullToGround = true;
    w.world.engine().endActivationBatch();
    w.step();
    EXPECT_FLOAT_EQ(turret->transform().position().y, 25.0f);
}

// Stands in for an aggro component in the look-up below.
struct FakeAggro : engine::Component, game::AggroState {
    bool isAggroable() const override { return true; }
    bool hasAggro() const override { return true; }
    engine::GameObject* attackTargetObject() const override { return nullptr; }
};

TEST(Sibling, FindsTheInterfaceOfALiveReferencedComponentOnly) {
    testing_support::TestWorld world;
    engine::GameObject* object = world.create("Enemy");
    auto* aggro = object->addComponent<FakeAggro>();
    auto* other = object->addComponent<game::Enemy>();
    const engine::Ref<engine::Component> toAggro(aggro);
    // The hub is a live component that does not implement AggroState, which separates a wrong type
    // from a dead or unset reference.
    const engine::Ref<engine::Component> toOther(other);
    const engine::Ref<engine::Component> unset;
    EXPECT_EQ(game::sibling<game::AggroState>(toAggro), aggro);
    EXPECT_EQ(game::sibling<game::LifeState>(toAggro), nullptr);
    EXPECT_EQ(game::sibling<game::AggroState>(toOther), nullptr);
    EXPECT_EQ(game::sibling<game::AggroState>(unset), nullptr);
    // No frame is stepped between destroying the component and looking it up, so sibling must stop
    // returning it at once and not when the object is later cleaned up.
    engine::destroy(aggro);
    EXPECT_EQ(game::sibling<game::AggroState>(toAggro), nullptr);
}

}  // namespace
