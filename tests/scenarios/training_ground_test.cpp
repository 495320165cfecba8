// The demo level's training ground: a row of sword targets in view of the start, light ones that
// fly when struck, heavy ones that hardly move, and a crate that breaks into pickups.
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/skinned_mesh_renderer.h"
#include "engine/assets/type_registry.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "game/foundation/white_flash.h"
#include "game/physics/damageable.h"
#include "game/world/pickup.h"
#include "tests/scenarios/scenario_content.h"

namespace scenario_test {
namespace {

struct TrainingGround : ::testing::Test {
    ContentWorld content;

    void SetUp() override {
        ASSERT_TRUE(content.load("Platformer Level"));
        content.world().step(30);  // everything settles; the camera is where the player first sees it
    }
    engine::GameObject* target(const char* name) {
        engine::GameObject* found = content.find(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    game::Damageable* health(const char* name) { return target(name)->getComponent<game::Damageable>(); }
    // A hit as the sword gives it: from 1.5 in front of the target (on the boy's side, -z).
    bool strike(const char* name, float damage, float force) {
        const engine::Vector3 p = target(name)->transform().position();
        return health(name)->takeDamage(damage, game::Pushback{p + engine::Vector3(0, 0, -1.5f), force});
    }
};

TEST_F(TrainingGround, EveryTargetIsDrawnInViewOfTheStartOnALayerTheSwordStrikes) {
    struct Case {
        const char* name;
        const char* layer;
        game::Damageable::Type type;
    };
    const Case cases[] = {{"Light Target 1", "Enemy", game::Damageable::Type::enemy},
                          {"Light Target 2", "Enemy", game::Damageable::Type::enemy},
                          {"Drop Crate", "Interactable", game::Damageable::Type::destructable},
                          {"Heavy Target 1", "Enemy", game::Damageable::Type::enemy},
                          {"Heavy Target 2", "Enemy", game::Damageable::Type::enemy}};
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* object = target(c.name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(engine::Layers::name(object->layer()), c.layer);
        ASSERT_NE(health(c.name), nullptr);
        EXPECT_EQ(health(c.name)->type, c.type);
        EXPECT_NE(object->getComponent<engine::MeshRenderer>(), nullptr);
        const engine::Vector3 screen = camera->worldToScreenPoint(object->transform().position());
        EXPECT_GT(screen.z, 0);  // in front of the camera
        EXPECT_GT(screen.x, 0);
        EXPECT_LT(screen.x, static_cast<float>(engine::Screen::width()));
        EXPECT_GT(screen.y, 0);
        EXPECT_LT(screen.y, static_cast<float>(engine::Screen::height()));
        EXPECT_GT(object->transform().position().y, 0);  // standing on the floor, not sunk into it
    }
}

TEST_F(TrainingGround, LightTargetsFlyWhereHeavyOnesHardlyMove) {
    const engine::Vector3 light = target("Light Target 1")->transform().position();
    const engine::Vector3 heavy = target("Heavy Target 1")->transform().position();
    // The third step's knock-back (ten times 5).
    EXPECT_TRUE(strike("Light Target 1", 100, 50));
    EXPECT_TRUE(strike("Heavy Target 1", 100, 50));
    content.world().step(4);
    EXPECT_GT(target("Light Target 1")->transform().position().y, light.y + 0.2f);  // off the ground
    content.world().runFor(2.0);

    const float lightMoved = (target("Light Target 1")->transform().position() - light).magnitude();
    const float heavyMoved = (target("Heavy Target 1")->transform().position() - heavy).magnitude();
    EXPECT_GT(lightMoved, 3.0f);
    EXPECT_LT(heavyMoved, 0.5f);
    EXPECT_GT(target("Light Target 1")->transform().position().z, light.z);  // away from the striker
    EXPECT_GT(target("Light Target 1")->transform().position().y, -1.0f);   // still on the training floor
}

// Every body the sword strikes in the training ground (the gem rock too) and every enemy kind shows white
// for a moment (the level names the flash's material), then its own look again.
TEST_F(TrainingGround, AStruckBodyFlashesWhiteThenLooksItselfAgain) {
    for (const char* name : {"Light Target 1", "Heavy Target 2", "Drop Crate", "Gem Rock", "Grunt 1", "Shooter", "Brute"}) {
        SCOPED_TRACE(name);
        game::WhiteFlash* flash = target(name)->getComponentInChildren<game::WhiteFlash>();
        ASSERT_NE(flash, nullptr);
        ASSERT_NE(flash->whiteMaterial, nullptr);
        EXPECT_EQ(flash->whiteMaterial->color(), engine::Color::white());
        // Props flash their mesh, enemies their skinned figure.
        engine::Renderer* body = flash->meshRenderer.get();
        if (!body) body = flash->skinnedMeshRenderer.get();
        ASSERT_NE(body, nullptr);
        // A figure draws with its model's own colours: no materials of its own to put back.
        const auto own = body->sharedMaterials();
        if (!own.empty()) {
            ASSERT_NE(own.front(), flash->whiteMaterial);
        }

        ASSERT_TRUE(strike(name, 10, 0));
        content.world().step(1);
        const auto struck = body->sharedMaterials();
        ASSERT_EQ(struck.size(), std::max<size_t>(own.size(), 1));
        for (const auto& material : struck) EXPECT_EQ(material, flash->whiteMaterial);
        content.world().runFor(0.6);
        EXPECT_EQ(body->sharedMaterials(), own);
    }
}

TEST_F(TrainingGround, TheCrateBreaksIntoPickupsThatLandOnTheFloor) {
    const engine::Vector3 crate = target("Drop Crate")->transform().position();
    for (int swing = 0; swing < 3; ++swing) {
        strike("Drop Crate", 100, 5);
        content.world().runFor(0.3);
    }
    EXPECT_EQ(content.find("Drop Crate"), nullptr);
    content.world().runFor(2.0);
    std::vector<engine::GameObject*> drops;
    for (const auto& root : content.world().scene().roots()) {
        const std::string& name = root->name();
        if (name == "Gem(Clone)" || name == "Imagination(Clone)") drops.push_back(root.get());
    }
    EXPECT_GE(drops.size(), 2u);
    EXPECT_LE(drops.size(), 4u);
    for (engine::GameObject* drop : drops) {
        const engine::Vector3 p = drop->transform().position();
        EXPECT_TRUE(drop->activeInHierarchy());
        EXPECT_NEAR(p.y, 0.175f, 0.1f);  // resting on the floor (top at 0)
        EXPECT_NE(drop->getComponentInChildren<game::Pickup>(), nullptr);  // the boy can collect it
        EXPECT_LT((p - crate).magnitude(), 4.0f);
    }
}

TEST_F(TrainingGround, TheBoyDrawsTheCratesPickupsToHimAndCollectsThem) {
    for (int swing = 0; swing < 3; ++swing) {
        strike("Drop Crate", 100, 5);
        content.world().runFor(0.3);
    }
    content.world().runFor(1.5);  // landed
    auto drops = [&] {
        int count = 0;
        for (const auto& root : content.world().scene().roots()) {
            count += root->alive() && (root->name() == "Gem(Clone)" || root->name() == "Imagination(Clone)") ? 1 : 0;
        }
        return count;
    };
    ASSERT_GE(drops(), 2);
    engine::GameObject* boy = content.find("Boy");
    ASSERT_NE(boy, nullptr);
    boy->transform().setPosition({-11, 1.3f, 4.5f});  // within reach of his sucker, 2.5 short of them
    content.world().runFor(1.5);
    EXPECT_EQ(drops(), 0);
    EXPECT_FALSE(content.world().audio().events(engine::NullAudio::EventType::Play).empty());
}

TEST_F(TrainingGround, ASwipeUpTheScreenWalksTheBoyOntoTheTrainingFloor) {
    engine::GameObject* boy = content.find("Boy");
    ASSERT_NE(boy, nullptr);
    const double now = content.world().time().unscaledTime;
    content.world().script().swipe(now + 0.1, 0.5, {960, 300}, {960, 700});  // positions from the bottom
    content.world().runFor(3.0);
    const engine::Vector3 p = boy->transform().position();
    EXPECT_GT(p.z, 4.5f);  // past the start ledge's far edge, up to the row of targets
    EXPECT_NEAR(p.x, -12, 0.5f);  // straight up the screen
    EXPECT_NEAR(p.y, 1.3f, 0.1f);  // hovering over the floor as over the ledge
    std::optional<engine::RaycastHit> hit = content.world().physics()->raycast(p, engine::Vector3::down(), 5);
    ASSERT_TRUE(hit && hit->collider);
    EXPECT_EQ(hit->collider->gameObject().name(), "Training Floor");
}

}  // namespace
}  // namespace scenario_test
