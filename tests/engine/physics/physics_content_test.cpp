// Designers place bodies and colliders in scene files; they load through the content loader.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/assets/asset_database.h"
#include "engine/assets/blueprint.h"
#include "engine/assets/content_file.h"
#include "engine/assets/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/physics/scene_text.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

// Follows scene text all the way into a running simulation, then checks that a faulty scene is
// refused. The physics types are registered before the database receives the registry, and
// buildSceneText fills the world from the JSON. The loaded fields are read back through the
// components, two simulated seconds show that the colliders act on each other, and a second scene
// is compiled just for the errors it gives.
TEST(PhysicsContent, BodiesAndCollidersReadTheirFieldsAndCollide) {
    TestWorld world;
    PhysicsWorld physics(world.engine());
    TypeRegistry types;
    registerPhysicsEngineTypes(types);
    AssetDatabase database("/nonexistent-content", types);
    physics_test::buildSceneText(world, database, R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [20, 1, 20], "friction": 0}}]},
        {"name": "Ball", "position": [0, 3, 0], "components": [
            {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.1, "constraints": 56}},
            {"type": "SphereCollider", "fields": {"radius": 0.25}}]},
        {"name": "Zone", "components": [
            {"type": "CapsuleCollider", "fields": {"isTrigger": true, "height": 3, "direction": 2}}]}
    ]})");
    // A fatal failure inside a helper only leaves that helper, so the test has to stop here
    // itself, before it uses objects that may not have been built.
    if (testing::Test::HasFatalFailure()) return;

    auto* ball = world.scene().find("Ball")->getComponent<Rigidbody>();
    EXPECT_EQ(ball->mass(), 2.0f);
    // The scene gives the constraints as a raw bit mask, so 56 has to keep matching the named
    // constant.
    EXPECT_EQ(ball->constraints(), uint32_t(Rigidbody::kFreezeRotation));
    EXPECT_EQ(world.scene().find("Ball")->getComponent<SphereCollider>()->radius(), 0.25f);
    auto* zone = world.scene().find("Zone")->getComponent<CapsuleCollider>();
    EXPECT_TRUE(zone->isTrigger());
    EXPECT_EQ(zone->direction(), 2);
    EXPECT_EQ(zone->height(), 3.0f);

    // The ball falls and comes to rest on the ground box: both were really built into the world.
    world.runFor(2.0);
    // The ground's top face is at -0.5 + 1 / 2 = 0, so the resting ball's centre is one radius
    // above it, at 0.25.
    EXPECT_NEAR(world.scene().find("Ball")->transform().position().y, 0.25f, 0.05f);

    // A misspelt field is refused with the object and field named.
    ContentFile bad = parseContent(R"({"objects": [{"name": "Box", "components": [
        {"type": "BoxCollider", "fields": {"sise": [1, 1, 1]}}]}]})");
    ContentErrors badErrors;
    compileBlueprint(database, bad.root, BlueprintKind::Scene, "bad.json", bad.document, badErrors);
    ASSERT_EQ(badErrors.size(), 1u);
    EXPECT_NE(badErrors.front().text().find("Box [BoxCollider].sise"), std::string::npos) << badErrors.front().text();
}
