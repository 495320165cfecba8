// The overlap queries decide most pairs with their own shape tests; Bullet's narrow phase is the
// answer they must give. Both are asked the same questions here: random scenes and probes, and
// shapes set exactly touching, just apart and just pressed together.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/detail/overlap_reference.h"
#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_test::PhysicsScene;

namespace {

// A seeded source of numbers that comes out the same with every standard library.
class Dice {
public:
    explicit Dice(uint32_t seed) : rng_(seed) {}
    float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng_() >> 8) / 16777216.0f; }
    int below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
    bool chance(float p) { return uniform(0, 1) < p; }
    Vector3 point(float reach) { return {uniform(-reach, reach), uniform(-reach, reach) * 0.5f, uniform(-reach, reach)}; }
    // Half the time turned only about y, as most things in a level are.
    Quaternion rotation() {
        if (chance(0.2f)) return Quaternion::identity();
        if (chance(0.4f)) return Quaternion::euler(0, uniform(-180, 180), 0);
        return Quaternion::euler(uniform(-180, 180), uniform(-180, 180), uniform(-180, 180));
    }
    Vector3 scale() {
        if (chance(0.4f)) return Vector3::one();
        const float sign = chance(0.15f) ? -1.0f : 1.0f;  // mirrored
        return {sign * uniform(0.3f, 2.5f), uniform(0.3f, 2.5f), uniform(0.3f, 2.5f)};
    }

private:
    std::mt19937 rng_;
};

struct Probe {
    bool box = false;
    Vector3 center;
    Vector3 half{1, 1, 1};  // box
    Quaternion rotation;    // box
    float radius = 1;       // sphere
    uint32_t mask = Layers::kAll;
    bool triggers = true;

    Probe grown(float factor) const {
        Probe p = *this;
        p.half = half * factor;
        p.radius = radius * factor;
        return p;
    }
    std::string describe() const {
        auto v = [](const Vector3& x) {
            return "(" + std::to_string(x.x) + ", " + std::to_string(x.y) + ", " + std::to_string(x.z) + ")";
        };
        return (box ? "box " + v(half) + " turned " + std::to_string(rotation.x) + " " + std::to_string(rotation.y) + " " +
                          std::to_string(rotation.z) + " " + std::to_string(rotation.w)
                    : "sphere " + std::to_string(radius)) +
               " at " + v(center) + " mask " + std::to_string(mask) + (triggers ? " with triggers" : "");
    }
};

using Found = std::vector<Collider*>;

Found ask(PhysicsWorld& physics, const Probe& p, bool narrowPhase) {
    detail::setNarrowPhaseOverlaps(physics, narrowPhase);
    std::array<Collider*, 256> out{};
    const size_t count = p.box ? physics.overlapBox(p.center, p.half, p.rotation, p.mask, p.triggers, out)
                               : physics.overlapSphere(p.center, p.radius, p.mask, p.triggers, out);
    detail::setNarrowPhaseOverlaps(physics, false);
    return {out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count)};
}

bool holds(const Found& found, const Collider* c) { return std::find(found.begin(), found.end(), c) != found.end(); }

// The shape tests agree with the narrow phase, in content and order. A collider they disagree on
// must lie on the narrow phase's own edge: in it when the probe grows by a ten-thousandth, out of it
// when the probe shrinks as much (where Bullet's iterative distances are only so exact).
// Answers how many such edge cases there were.
int expectSameAnswer(PhysicsWorld& physics, const Probe& probe) {
    const Found fast = ask(physics, probe, false);
    const Found narrow = ask(physics, probe, true);
    if (fast == narrow) return 0;
    Found differing;
    for (Collider* c : fast) {
        if (!holds(narrow, c)) differing.push_back(c);
    }
    for (Collider* c : narrow) {
        if (!holds(fast, c)) differing.push_back(c);
    }
    const Found inner = ask(physics, probe.grown(1.0f - 1e-4f), true);
    const Found outer = ask(physics, probe.grown(1.0f + 1e-4f), true);
    int edges = 0;
    for (Collider* c : differing) {
        if (holds(outer, c) && !holds(inner, c)) {
            ++edges;
            continue;
        }
        ADD_FAILURE() << probe.describe() << ": " << c->name() << " is " << (holds(fast, c) ? "" : "not ")
                      << "found by the shape tests, but " << (holds(narrow, c) ? "" : "not ")
                      << "by the narrow phase";
    }
    if (differing.empty()) ADD_FAILURE() << probe.describe() << ": the same colliders in another order";
    return edges;
}

Collider* addShape(GameObject& object, Dice& dice, bool mesh) {
    if (mesh) {
        // A small bumpy patch of ground.
        std::vector<Vector3> vertices;
        std::vector<uint32_t> indices;
        for (int z = 0; z < 4; ++z) {
            for (int x = 0; x < 4; ++x) vertices.push_back({float(x) - 1.5f, dice.uniform(-0.3f, 0.3f), float(z) - 1.5f});
        }
        for (uint32_t z = 0; z < 3; ++z) {
            for (uint32_t x = 0; x < 3; ++x) {
                const uint32_t a = z * 4 + x;
                indices.insert(indices.end(), {a, a + 4, a + 5, a, a + 5, a + 1});
            }
        }
        auto* collider = object.addComponent<MeshCollider>();
        collider->setMesh(vertices, indices);
        return collider;
    }
    switch (dice.below(3)) {
        case 0: {
            auto* box = object.addComponent<BoxCollider>();
            box->setSize({dice.uniform(0.1f, 2.5f), dice.uniform(0.1f, 2.5f), dice.uniform(0.1f, 2.5f)});
            if (dice.chance(0.3f)) box->setCenter(dice.point(0.5f));
            return box;
        }
        case 1: {
            auto* sphere = object.addComponent<SphereCollider>();
            sphere->setRadius(dice.uniform(0.05f, 1.2f));
            if (dice.chance(0.3f)) sphere->setCenter(dice.point(0.5f));
            return sphere;
        }
        default: {
            auto* capsule = object.addComponent<CapsuleCollider>();
            capsule->setRadius(dice.uniform(0.05f, 0.8f));
            capsule->setHeight(dice.uniform(0.0f, 3.0f));  // below twice the radius: a sphere
            capsule->setDirection(dice.below(3));
            if (dice.chance(0.3f)) capsule->setCenter(dice.point(0.5f));
            return capsule;
        }
    }
}

// Colliders standing alone and as the parts of bodies, turned, scaled and mirrored, on four
// layers, some of them triggers, a few meshes.
void buildScene(PhysicsScene& scene, Dice& dice) {
    int named = 0;
    auto place = [&](GameObject& object) {
        object.transform().setPosition(dice.point(6));
        object.transform().setRotation(dice.rotation());
        object.transform().setLocalScale(dice.scale());
    };
    for (int i = 0; i < 70; ++i) {
        GameObject* object = scene.object("Lone" + std::to_string(named++), Vector3::zero(), dice.below(4));
        place(*object);
        Collider* collider = addShape(*object, dice, dice.chance(0.05f));
        if (dice.chance(0.15f)) collider->setTrigger(true);
    }
    for (int b = 0; b < 8; ++b) {
        GameObject* holder = scene.object("Body" + std::to_string(b), Vector3::zero(), dice.below(4));
        place(*holder);
        holder->addComponent<Rigidbody>()->setKinematic(true);
        if (dice.chance(0.5f)) addShape(*holder, dice, false);
        const int parts = 1 + dice.below(4);
        for (int p = 0; p < parts; ++p) {
            GameObject* part = scene.object("Part" + std::to_string(named++), Vector3::zero(), dice.below(4), holder);
            part->transform().setLocalPosition(dice.point(1.5f));
            part->transform().setLocalRotation(dice.rotation());
            if (dice.chance(0.3f)) part->transform().setLocalScale(dice.scale());
            // A trigger or a mesh under a body follows it but is no part of it.
            Collider* collider = addShape(*part, dice, dice.chance(0.05f));
            if (dice.chance(0.1f)) collider->setTrigger(true);
        }
    }
    scene.step();
}

Probe randomProbe(Dice& dice, bool box) {
    Probe p;
    p.box = box;
    p.center = dice.point(7);
    p.radius = dice.uniform(0.05f, 3.0f);
    p.half = {dice.uniform(0.05f, 3.0f), dice.uniform(0.05f, 3.0f), dice.uniform(0.05f, 3.0f)};
    p.rotation = dice.rotation();
    p.mask = dice.chance(0.6f) ? Layers::kAll : static_cast<uint32_t>(1 + dice.below(15));
    p.triggers = dice.chance(0.5f);
    return p;
}

}  // namespace

TEST(OverlapShapeTests, AgreeWithTheNarrowPhaseInRandomScenes) {
    for (const uint32_t seed : {7u, 1234u, 99991u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PhysicsScene scene;
        Dice dice(seed);
        buildScene(scene, dice);
        int found = 0;
        int edges = 0;
        for (int i = 0; i < 300; ++i) {
            for (const bool box : {false, true}) {
                const Probe probe = randomProbe(dice, box);
                edges += expectSameAnswer(scene.physics, probe);
                found += static_cast<int>(ask(scene.physics, probe, false).size());
            }
        }
        EXPECT_GT(found, 600);  // the probes do reach into the scene
        EXPECT_LT(edges, 6) << "disagreements on the narrow phase's edge";
    }
}
