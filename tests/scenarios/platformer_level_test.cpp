// The demo level as it ships: content/scenes/Platformer Level.json loaded through the scene
// manager, with physics, driven by scripted touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/physics/damageable.h"
#include "game/physics/layer_probe.h"
#include "game/physics/levitating.h"
#include "game/player/boy.h"
#include "game/player/player_swipe_movement.h"
#include "tests/scenarios/scenario_content.h"

namespace scenario_test {
namespace {

struct PlatformerLevel : ::testing::Test {
    ContentWorld content;
    engine::GameObject* boy = nullptr;
    game::Levitating* body = nullptr;

    void SetUp() override {
        ASSERT_TRUE(content.load("Platformer Level"));
        boy = content.find("Boy");
        ASSERT_NE(boy, nullptr);
        body = boy->getComponent<game::Levitating>();
        ASSERT_NE(body, nullptr);
        content.world().step(10);  // the hover settles
    }

    double at(double seconds) { return content.world().time().unscaledTime + seconds; }

    // The collider straight below the boy, if any (triggers are not ground).
    std::string groundBelow() {
        const engine::Vector3 p = boy->transform().position();
        std::optional<engine::RaycastHit> hit = content.world().physics()->raycast(p, engine::Vector3::down(), 5);
        return hit && hit->collider ? hit->collider->gameObject().name() : std::string("nothing");
    }
};

TEST_F(PlatformerLevel, TheBoyStartsHoveringOnTheStartLedge) {
    const engine::Vector3 p = boy->transform().position();
    EXPECT_NEAR(p.x, -12, 0.01);
    // Ledge top at 0; Levitating holds the body half its capsule (1) plus 0.3 above the ground.
    EXPECT_NEAR(p.y, 1.3, 0.05);
    EXPECT_TRUE(body->isOnGround());
    EXPECT_EQ(groundBelow(), "Start Ledge");
}

TEST_F(PlatformerLevel, SwipesToTheRightCarryTheBoyDownTheStepToTheWall) {
    // Three fast swipes to the right: each walks him at full speed (10) for a second and lets
    // him coast, about 13 units a swipe, more than the 25.5 from his start to the wall.
    for (int i = 0; i < 3; ++i) content.world().script().swipe(at(0.1 + 1.5 * i), 1.0, {200, 540}, {1700, 540});
    content.world().runFor(4.5);
    content.world().runFor(3.0);  // long past the last coast

    const engine::Vector3 p = boy->transform().position();
    // He stops against the High Platform, whose wall is at x 14: his capsule (radius 0.5) keeps
    // its centre 0.5 short of it, less a little for the physics' contact margin.
    EXPECT_GT(p.x, 13.3f);
    EXPECT_LT(p.x, 13.6f);
    EXPECT_NEAR(p.z, 0, 0.2);  // a straight walk along +x
    EXPECT_NEAR(body->getVelocity(), 0, 0.01);
    // Standing on the Low Field (top at -1), hovering 1.3 above it, not fallen through.
    EXPECT_NEAR(p.y, 0.3, 0.05);
    EXPECT_TRUE(body->isOnGround());
    EXPECT_EQ(groundBelow(), "Low Field");

    // The goal trigger by the wall saw him come in, through its LayerProbe.
    auto* goal = content.find("Goal")->getComponent<game::LayerProbe>();
    const auto* inside = goal->objectsInside();
    ASSERT_NE(inside, nullptr);
    EXPECT_TRUE(std::any_of(inside->begin(), inside->end(), [&](const auto& ref) { return ref.get() == boy; }));
    EXPECT_TRUE(content.find("Goal Lamp")->activeSelf());
}

TEST_F(PlatformerLevel, AHitOnTheBoysDamageableReachesTheBoy) {
    auto* health = boy->getComponent<game::Damageable>();
    ASSERT_NE(health, nullptr);
    content.world().audio().clearEvents();
    const float x = boy->transform().position().x;

    // A heavy hit from his left: the Boy hears it from his Damageable and pushes his
    // Levitating body away from it (to +x), and his voice plays the hurt sound.
    EXPECT_TRUE(health->takeDamage(100, game::Pushback{boy->transform().position() + engine::Vector3(-1, 0, 0), 20}));
    EXPECT_FLOAT_EQ(health->health(), 200);
    content.world().runFor(1.0);

    EXPECT_GT(boy->transform().position().x, x + 0.5f);
    bool hurt = false;
    for (const auto& event : content.world().audio().events(engine::NullAudio::EventType::Play)) hurt |= event.clip == "player_hurt";
    EXPECT_TRUE(hurt);
}

TEST_F(PlatformerLevel, AFingerHeldThroughAKnockBackWalksTheBoyOnWhenItEnds) {
    auto* health = boy->getComponent<game::Damageable>();
    auto* swipe = boy->getComponent<game::PlayerSwipeMovement>();
    ASSERT_NE(swipe, nullptr);
    // One finger drawn slowly to the right for 2 s: 10 px a frame walks him at about 5.
    const double t = at(0.02);
    content.world().script().touchDown(t, 0, {200, 540});
    for (int i = 1; i <= 120; ++i) content.world().script().touchMove(t + i / 60.0, 0, {200.0f + 10.0f * static_cast<float>(i), 540});
    content.world().runFor(0.3);
    ASSERT_GT(body->getSpeed(), 1.0f);

    // A hit plays the knock-back: its state switches the swipe input off while it lasts.
    ASSERT_TRUE(health->takeDamage(10));
    content.world().step(3);
    EXPECT_FALSE(swipe->enableInput);
    EXPECT_EQ(body->getSpeed(), 0);
    content.world().runFor(0.7);  // the knock-back (0.4 s and its 0.1 s blend) is over
    EXPECT_TRUE(swipe->enableInput);
    const float x = boy->transform().position().x;
    content.world().runFor(0.3);
    EXPECT_GT(body->getSpeed(), 1.0f);  // the same finger, never lifted, walks him on
    EXPECT_GT(boy->transform().position().x, x + 0.5f);
}

TEST(PlatformerLevelStart, TheFirstDrawnFramesShowTheBoyAtHisSettledHeight) {
    // The scene puts him where he hovers (1.3 over the ledge); the frame that loads the level is
    // the first one drawn, and what is drawn is his transform at the end of the frame.
    ContentWorld content;
    ASSERT_TRUE(content.load("Platformer Level"));
    engine::GameObject* boy = content.find("Boy");
    ASSERT_NE(boy, nullptr);
    for (int frame = 1; frame <= 5; ++frame) {
        EXPECT_EQ(content.world().time().frameCount, frame);
        EXPECT_NEAR(boy->transform().position().y, 1.3f, 0.01f) << "frame " << frame;
        EXPECT_TRUE(boy->getComponent<game::Levitating>()->isOnGround()) << "frame " << frame;
        content.world().step();
    }
}

}  // namespace
}  // namespace scenario_test
