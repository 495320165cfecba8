#pragma once
// A headless world for the physics tests whose every frame is exactly one physics step, with
// helpers that place simple colliders and a listener that writes down what a probe reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/scratch_folder.h"
#include "game/physics/layer_probe.h"
#include "tests/support/test_world.h"

namespace physics_tests {

using Journal = std::vector<std::string>;

// Moves its object along a fixed vector in every physics step, before the step.
class Slide : public engine::Component {
public:
    explicit Slide(engine::Vector3 perStep) : perStep_(perStep) {}
    void fixedUpdate() override { transform().translate(perStep_, true); }

private:
    engine::Vector3 perStep_;
};

// Writes "frame enter(Other)" and the like for every report of the probes it listens to.
class ProbeLog : public engine::Component, public game::LayerProbe::Callback {
public:
    explicit ProbeLog(Journal& journal, std::string tag = "") : journal_(journal), tag_(std::move(tag)) {}
    void onProbeEnter(game::LayerProbe&, engine::Collider& other) override { note("enter", other); }
    void onProbeStay(game::LayerProbe&, engine::Collider& other) override { note("stay", other); }
    void onProbeExit(game::LayerProbe&, engine::Collider& other) override { note("exit", other); }

private:
    void note(const char* what, const engine::Collider& other) {
        journal_.push_back(std::to_string(engine::time().frameCount) + " " + tag_ + what + "(" + other.name() + ")");
    }
    Journal& journal_;
    std::string tag_;
};

class PhysicsTest : public ::testing::Test {
protected:
    engine::GameObject* object(const std::string& name, const engine::Vector3& position = {}, int layer = 0,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* made = world.create(name, parent);
        made->transform().setPosition(position);
        made->setLayer(layer);
        return made;
    }
    engine::BoxCollider* box(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                             int layer = 0, engine::GameObject* parent = nullptr) {
        auto* collider = object(name, position, layer, parent)->addComponent<engine::BoxCollider>();
        collider->setSize(size);
        return collider;
    }
    engine::SphereCollider* sphere(const std::string& name, const engine::Vector3& position, float radius,
                                   int layer = 0, engine::GameObject* parent = nullptr) {
        auto* collider = object(name, position, layer, parent)->addComponent<engine::SphereCollider>();
        collider->setRadius(radius);
        return collider;
    }
    // A trigger box carrying a probe of the given mask.
    game::LayerProbe* probe(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                            uint32_t mask, bool keepList = true) {
        engine::BoxCollider* volume = box(name, position, size);
        volume->setTrigger(true);
        auto* made = volume->gameObject().addComponent<game::LayerProbe>();
        made->layerMask = mask;
        made->keepListOfObjectsInside = keepList;
        return made;
    }
    // A ball that the physics world moves (so it meets static triggers at once).
    engine::SphereCollider* ball(const std::string& name, const engine::Vector3& position, float radius = 0.5f,
                                 int layer = 0) {
        engine::SphereCollider* collider = sphere(name, position, radius, layer);
        auto* body = collider->gameObject().addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        body->setKinematic(true);
        return collider;
    }

    void step(int frames = 1) { world.step(frames); }
    int64_t frame() const { return world.time().frameCount; }

    testing_support::TestWorld world{12345, engine::Time::kFixedDeltaTime};
    engine::PhysicsWorld physics{world.engine()};
};

using TemporaryFolder = engine::ScratchFolder;

}  // namespace physics_tests
