/*
 * Tests build a PhysicsScene, place colliders through its helpers and move time on with step(). A
 * ContactLog added to an object turns the hooks called on it into text lines in a Journal that the
 * test owns, and only() picks out the lines a check is about.
 */
#pragma once
// A headless world whose every frame is exactly one physics step, with helpers to place simple
// colliders, and a component that writes down every contact report it gets.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/test_world.h"

namespace physics_test {

using Journal = std::vector<std::string>;

struct PhysicsScene {
    testing_support::TestWorld world{12345, engine::Time::kFixedDeltaTime};
    // Must stay below world: members are built in this order and physics needs the engine. It is
    // also destroyed first, while the engine still exists.
    engine::PhysicsWorld physics{world.engine()};

    engine::GameObject* object(const std::string& name, const engine::Vector3& position, int layer = 0,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world.create(name, parent);
        // This is a world position, so a child given (0, 2, 10) sits there wherever its parent is.
        // Because box() and sphere() add the collider after this, queries meet it without a step.
        o->transform().setPosition(position);
        o->setLayer(layer);
        return o;
    }
    engine::BoxCollider* box(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                             int layer = 0) {
        auto* collider = object(name, position, layer)->addComponent<engine::BoxCollider>();
        collider->setSize(size);
        return collider;
    }
    engine::SphereCollider* sphere(const std::string& name, const engine::Vector3& position, float radius,
                                   int layer = 0) {
        auto* collider = object(name, position, layer)->addComponent<engine::SphereCollider>();
        collider->setRadius(radius);
        return collider;
    }
    // One frame, one fixed step.
    void step(int steps = 1) { world.step(steps); }
    int64_t frame() const { return world.time().frameCount; }
};

// Writes "frame Receiver.hook(Other)" for every report.
class ContactLog : public engine::Component {
public:
    // Keeps a reference, so the journal must be alive whenever a report arrives.
    explicit ContactLog(Journal& journal) : journal_(journal) {}
    void onTriggerEnter(engine::Collider& other) override { note("onTriggerEnter", other); }
    void onTriggerStay(engine::Collider& other) override { note("onTriggerStay", other); }
    void onTriggerExit(engine::Collider& other) override { note("onTriggerExit", other); }
    void onCollisionEnter(const engine::Collision& c) override { note("onCollisionEnter", *c.collider); }
    void onCollisionStay(const engine::Collision& c) override { note("onCollisionStay", *c.collider); }
    void onCollisionExit(const engine::Collision& c) override { note("onCollisionExit", *c.collider); }

private:
    void note(const char* hook, const engine::Collider& other) {
        // An exit in frame 6 reads "6 Gate.onTriggerExit(Ball)". Tests compare this text exactly,
        // so its format can't change alone.
        journal_.push_back(std::to_string(engine::time().frameCount) + " " + name() + "." + hook + "(" + other.name() +
                           ")");
    }
    Journal& journal_;
};

// Keeps the entries that contain `part`.
inline Journal only(const Journal& journal, const std::string& part) {
    Journal kept;
    for (const auto& line : journal) {
        // Plain substring match: "Exit" keeps trigger and collision exits alike, while "Exit(Tip)"
        // keeps those that name Tip as the other collider.
        if (line.find(part) != std::string::npos) kept.push_back(line);
    }
    return kept;
}

}  // namespace physics_test
