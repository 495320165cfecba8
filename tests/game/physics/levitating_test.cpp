// Levitating: hovering over the ground its rays find, falling, outside forces, the speed cap,
// turning, and what it does with numbers that are not numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/mesh_collider.h"
#include "engine/platform/analytics.h"
#include "game/physics/levitating.h"
#include "tests/game/physics/physics_fixture.h"

using namespace engine;
using game::Levitating;
using physics_tests::PhysicsTest;

namespace {

// A flat piece of ground: x0..x1 by z0..z1 at height y.
struct Patch {
    float x0, x1, z0, z1, y;
};

class LevitatingTest : public PhysicsTest {
protected:
    // One triangle mesh made of flat patches.
    void ground(const std::vector<Patch>& patches) {
        std::vector<Vector3> vertices;
        std::vector<uint32_t> indices;
        for (const Patch& p : patches) {
            const auto base = static_cast<uint32_t>(vertices.size());
            vertices.insert(vertices.end(), {{p.x0, p.y, p.z0}, {p.x0, p.y, p.z1}, {p.x1, p.y, p.z1}, {p.x1, p.y, p.z0}});
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        object("Ground")->addComponent<MeshCollider>()->setMesh(vertices, indices);
    }
    // A capsule body (height 2, radius 0.5) with its visible part as a child.
    Levitating* body(const Vector3& position, int rays, bool pullOnStart) {
        world.engine().beginActivationBatch();
        GameObject* made = object("Body", position);
        auto* rigid = made->addComponent<Rigidbody>();
        rigid->setUseGravity(false);
        rigid->setConstraints(Rigidbody::kFreezeRotation);
        made->addComponent<CapsuleCollider>();
        model = object("Model", position, 0, made);
        auto* levitating = made->addComponent<Levitating>();
        levitating->raycastCount = rays;
        levitating->pullToGroundOnStart = pullOnStart;
        levitating->rotationTarget = Ref<GameObject>(model);
        world.engine().endActivationBatch();
        return levitating;
    }
    float height(const Levitating* levitating) const { return levitating->transform().position().y; }

    GameObject* model = nullptr;
};

// Hover height over ground at y: y + capsule height / 2 + raycastOffset + 0.3.
constexpr float kHover = 1.3f;

}  // namespace

TEST_F(LevitatingTest, HoversAboveTheLowestGroundItsRaysFind) {
    // Two rays, at z = +0.4 and z = -0.4, over a step: upper ground at 0.5 for z > 0, lower at 0.
    ground({{-5, 5, 0, 5, 0.5f}, {-5, 5, -5, 0, 0}});
    Levitating* levitating = body(Vector3(0, kHover, 0), 2, false);
    step(2);  // airborne until the first ground test, at the end of the first frame
    EXPECT_TRUE(levitating->isOnGround());
    EXPECT_FLOAT_EQ(levitating->raycastDistance, 1.2f);
    step(30);
    EXPECT_NEAR(height(levitating), kHover, 1e-3f);  // on the lower ground
    EXPECT_TRUE(levitating->isOnGround());
    EXPECT_NEAR(levitating->getVelocityVector().y, 0.0f, 1e-4f);
}

TEST_F(LevitatingTest, StartsOnTheGroundBelowWithOneRayOrARingAndFallsFromHigherStill) {
    // The start snap lifts the body 2 and looks 10 down from 0.8 below its centre: ground up to
    // 8.8 below where it was put is found at once, by a single ray and a ring of rays alike.
    ground({{-5, 5, -5, 5, 0}});
    Levitating* single = body(Vector3(0, 8, 0), 1, true);
    Levitating* ring = body(Vector3(3, 5, 0), 8, true);
    ring->raycastOffset = 1.0f;  // its hover height is 1 higher
    Levitating* atHover = body(Vector3(-3, kHover, 0), 8, true);
    Levitating* high = body(Vector3(0, 12, 3), 8, true);
    step();
    EXPECT_NEAR(height(single), kHover, 1e-3f);  // snapped at once
    EXPECT_TRUE(single->isOnGround());
    EXPECT_NEAR(height(ring), kHover + 1.0f, 1e-3f);
    EXPECT_TRUE(ring->isOnGround());
    EXPECT_NEAR(height(atHover), kHover, 1e-3f);  // put where it hovers: it never shows higher
    EXPECT_TRUE(atHover->isOnGround());
    EXPECT_FALSE(high->isOnGround());
    EXPECT_GT(height(high), 13.8f);  // beyond the snap's reach: started 2 above where it was put

    step(90);
    EXPECT_TRUE(high->isOnGround());
    EXPECT_NEAR(height(high), kHover, 1e-3f);
    EXPECT_NEAR(height(ring), kHover + 1.0f, 1e-3f);
    EXPECT_NEAR(height(single), kHover, 1e-3f);
}

TEST_F(LevitatingTest, FallsOffAnEdgeGainingSpeedEachStepAndLandsOnTheGroundBelow) {
    ground({{-10, 0, -5, 5, 0}, {0, 20, -5, 5, -4}});
    Levitating* levitating = body(Vector3(-2, kHover, 0), 8, false);
    levitating->setMovement(90, 5);  // along +x, 0.1 per step
    std::vector<float> airborneSpeeds;
    float raycastWhileFalling = 0;
    for (int i = 0; i < 80; ++i) {
        step();
        if (!levitating->isOnGround()) airborneSpeeds.push_back(levitating->getVelocityVector().y);
        if (levitating->getVelocityVector().y <= -10.0f) raycastWhileFalling = levitating->raycastDistance;
    }
    ASSERT_GE(airborneSpeeds.size(), 3u);
    // Gravity 9.81 × 0.5 is added once per step, not scaled by the step.
    EXPECT_NEAR(airborneSpeeds[1] - airborneSpeeds[0], -4.905f, 1e-3f);
    EXPECT_NEAR(airborneSpeeds[2] - airborneSpeeds[1], -4.905f, 1e-3f);
    EXPECT_FLOAT_EQ(raycastWhileFalling, 6.0f);  // 1 - (-10 × 0.5) and more, capped
    EXPECT_TRUE(levitating->isOnGround());
    EXPECT_NEAR(height(levitating), -4 + kHover, 1e-3f);
    EXPECT_NEAR(levitating->getVelocityVector().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(levitating->raycastDistance, 1.2f);
}

TEST_F(LevitatingTest, AnOutsideForceDiesAwaySmoothlyWithinASecond) {
    ground({{-20, 20, -5, 5, 0}});
    Levitating* levitating = body(Vector3(0, kHover, 0), 8, false);
    step();
    levitating->addForce(Vector3(10, 0, 0));
    float previous = 10.0f;
    int steps = 0;
    while (!levitating->outsideForces.empty() && steps < 100) {
        step();
        ++steps;
        if (levitating->outsideForces.empty()) break;
        const float now = levitating->outsideForces[0].force.magnitude();
        EXPECT_LT(now, previous);
        previous = now;
    }
    EXPECT_LE(steps, 50);  // 50 steps of 0.02 s
    EXPECT_GT(steps, 10);
    EXPECT_GT(levitating->transform().position().x, 0.5f);
    EXPECT_NEAR(height(levitating), kHover, 1e-3f);

    // A push comes from the front of the turned part.
    model->transform().setRotation(Quaternion::euler(0, 90, 0));
    levitating->pushback(4);
    ASSERT_EQ(levitating->outsideForces.size(), 1u);
    EXPECT_NEAR(levitating->outsideForces[0].force.x, -4.0f, 1e-5f);
    EXPECT_NEAR(levitating->outsideForces[0].force.z, 0.0f, 1e-5f);
    levitating->resetAllForces();
    EXPECT_TRUE(levitating->outsideForces.empty());
    EXPECT_EQ(levitating->movement(), Vector3::zero());
}

TEST_F(LevitatingTest, MovementAndForcesTogetherAreCappedAt50) {
    ground({{-50, 50, -5, 5, 0}});
    Levitating* levitating = body(Vector3(0, kHover, 0), 8, false);
    step();
    levitating->setMovement(90, 30);
    levitating->addForce(Vector3(50, 0, 0));
    step();
    const Vector3 velocity = levitating->getVelocityVector();
    EXPECT_NEAR(velocity.x, 50.0f, 1e-3f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-3f);
    EXPECT_NEAR(levitating->getVelocity(), 50.0f, 1e-3f);
}

TEST_F(LevitatingTest, TurnsTowardsItsMovementUnlessTooSlowOrTheWorldIsFrozen) {
    ground({{-20, 20, -20, 20, 0}});
    struct Case {
        const char* name;
        float speed;
        float timeScale;
        bool ignoreTimeScale;
        float expectedYaw;
    };
    const Case cases[] = {
        {"moving", 3, 1, false, 90},
        {"too slow", 0.005f, 1, false, 0},
        {"frozen world", 3, 0.005f, false, 0},
        {"frozen world, own clock", 3, 0.005f, true, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Levitating* levitating = body(Vector3(0, kHover, 0), 1, false);
        levitating->setIgnoreTimeScale(c.ignoreTimeScale);
        levitating->setMovement(90, c.speed);
        world.engine().setTimeScale(c.timeScale);
        step();
        world.engine().setTimeScale(1);
        EXPECT_NEAR(model->transform().eulerAngles().y, c.expectedYaw, 1e-2f);
        destroy(&levitating->gameObject());
        step();
    }
}

TEST_F(LevitatingTest, TurningAtOnceAndTheAngleConversions) {
    struct Case {
        Vector3 vector;
        float angle;
    };
    const Case cases[] = {{{0, 0, 1}, 0}, {{1, 0, 0}, 90}, {{0, 0, -2}, 180}, {{-1, 0, 0}, -90}, {{0, 0, 0}, 0}};
    for (const Case& c : cases) EXPECT_NEAR(Levitating::vectorToAngle(c.vector), c.angle, 1e-4f);
    const Vector3 east = Levitating::angleToVector(90);
    EXPECT_NEAR(east.x, 1.0f, 1e-6f);
    EXPECT_NEAR(east.z, 0.0f, 1e-6f);

    ground({{-5, 5, -5, 5, 0}});
    Levitating* levitating = body(Vector3(0, kHover, 0), 8, false);
    levitating->setMovement(Vector3(0, 0, 4));
    EXPECT_FLOAT_EQ(levitating->getSpeed(), 4.0f);
    EXPECT_FLOAT_EQ(levitating->getAngle(), 0.0f);
    levitating->setRotationNow(-90, true);
    EXPECT_NEAR(model->transform().eulerAngles().y, 270.0f, 1e-3f);
    EXPECT_NEAR(levitating->movement().x, -4.0f, 1e-5f);
    levitating->setRotationNow(180, false);
    EXPECT_NEAR(levitating->movement().x, -4.0f, 1e-5f);
}

TEST_F(LevitatingTest, NumbersThatAreNotNumbersAreReportedAndKeptFromTheBody) {
    ground({{-5, 5, -5, 5, 0}});
    Levitating* levitating = body(Vector3(0, kHover, 0), 8, false);
    step();
    levitating->addForce(Vector3(std::nanf(""), 0, 0));
    levitating->addForce(Vector3(1, 0, 0));
    EXPECT_EQ(levitating->calculateOutsideForces(), Vector3(1, 0, 0));
    const CapturingAnalytics::Record* report = world.analytics().findError("[Levitating] NaN outside force");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->severity, AnalyticsSeverity::Error);

    levitating->setMovement(std::nanf(""), 3);
    levitating->rotationVelocity = std::nanf("");
    step(3);
    EXPECT_EQ(levitating->outsideForces.size(), 1u);  // the bad one is gone
    EXPECT_TRUE(levitating->transform().position().isFinite());
    EXPECT_TRUE(levitating->getVelocityVector().isFinite());
    EXPECT_TRUE(std::isfinite(levitating->rotationVelocity));
    EXPECT_NEAR(height(levitating), kHover, 1e-3f);
}

TEST_F(LevitatingTest, WithoutRaysItFindsNoGround) {
    ground({{-5, 5, -5, 5, 0}});
    Levitating* levitating = body(Vector3(0, kHover, 0), 0, true);
    step(2);
    EXPECT_FALSE(levitating->isOnGround());
    EXPECT_TRUE(levitating->raycastsBuffer.empty());
    EXPECT_LT(height(levitating), kHover + 2.0f);  // falling from where the start put it

    levitating->raycastCount = 3;
    step();
    ASSERT_EQ(levitating->raycastsBuffer.size(), 3u);
    const game::Raycast* kept = levitating->raycastsBuffer.data();
    step();
    EXPECT_EQ(levitating->raycastsBuffer.data(), kept);  // remade only when the count changes
}

TEST_F(LevitatingTest, PrintInfoWritesItsState) {
    ground({{-5, 5, -5, 5, 0}});
    Levitating* levitating = body(Vector3(0, kHover, 0), 8, false);
    step(2);
    levitating->setMovement(0, 2.5f);
    levitating->addForce(Vector3(0, 1, 0));
    levitating->printInfo();
    EXPECT_TRUE(world.log().contains(
        "angle: 0, speed: 2.5, outside forces: 1, velocity: 0, movement: (0, 0, 2.5), on ground: true"));
}
