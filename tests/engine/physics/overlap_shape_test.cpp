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

namespace {

enum class Target { Sphere, Box, CapsuleAlongX, CapsuleAlongY };

struct ContactCase {
    std::string name;
    Target target;
    Vector3 scale;
    Quaternion rotation;
    bool part;  // of a body, or standing alone
    Probe probe;
    bool overlaps;
};

Probe sphereAt(float x, float radius = 0.5f) {
    Probe p;
    p.center = {x, 0, 0};
    p.radius = radius;
    return p;
}
Probe boxAt(float x, const Quaternion& rotation = Quaternion::identity()) {
    Probe p;
    p.box = true;
    p.center = {x, 0, 0};
    p.half = {0.5f, 0.5f, 0.5f};
    p.rotation = rotation;
    return p;
}

// Along +x from the origin: a sphere of radius 0.5, a unit box, a capsule of radius 0.25 along x
// (1.5 end to end) and one along y; a probe of half size 0.5 beyond them.
std::vector<ContactCase> contactCases() {
    const struct {
        Target target;
        const char* name;
        float reach;
    } targets[] = {{Target::Sphere, "sphere", 0.5f},
                   {Target::Box, "box", 0.5f},
                   {Target::CapsuleAlongX, "capsule end", 0.75f},
                   {Target::CapsuleAlongY, "capsule side", 0.25f}};
    const struct {
        const char* name;
        float gap;
        bool overlaps;
    } gaps[] = {{"touching", 0.0f, false},     {"apart", 1e-3f, false},        {"pressed", -1e-3f, true},
                {"barely apart", 1e-4f, false}, {"barely pressed", -1e-4f, true}};
    std::vector<ContactCase> cases;
    const Quaternion none = Quaternion::identity();
    for (const auto& t : targets) {
        for (const auto& g : gaps) {
            for (const bool part : {false, true}) {
                const std::string where = std::string(part ? " part" : "") + " " + g.name;
                const float x = t.reach + 0.5f + g.gap;
                // Touching is exact only where no box is: a box's core is its size less a margin
                // of 0.04, which float holds only nearly, so touching a box is a matter of rounding.
                const bool exact = g.gap != 0.0f || t.target != Target::Box;
                if (exact) {
                    cases.push_back({std::string("sphere to ") + t.name + where, t.target, Vector3::one(), none, part,
                                     sphereAt(x), g.overlaps});
                }
                if (g.gap != 0.0f) {
                    cases.push_back({std::string("box to ") + t.name + where, t.target, Vector3::one(), none, part,
                                     boxAt(x), g.overlaps});
                }
            }
        }
    }
    // A box turned 45 degrees shows an edge at sqrt(1/2), rounded by its margin of 0.04 (which
    // takes 0.0166 off the edge); a box part meets a box probe sharp.
    const Quaternion edgeOn = Quaternion::euler(0, 45, 0);
    const float edge = std::sqrt(0.5f);
    cases.push_back({"box face into the rounding of an edge", Target::Box, Vector3::one(), edgeOn, false,
                     boxAt(edge + 0.5f - 0.01f), false});
    cases.push_back({"box face past the rounding of an edge", Target::Box, Vector3::one(), edgeOn, false,
                     boxAt(edge + 0.5f - 0.03f), true});
    cases.push_back({"box face into the edge of a part", Target::Box, Vector3::one(), edgeOn, true,
                     boxAt(edge + 0.5f - 0.01f), true});
    cases.push_back({"sphere into the rounding of an edge", Target::Box, Vector3::one(), edgeOn, true,
                     sphereAt(edge + 0.5f - 0.01f), false});
    cases.push_back({"box edge to edge, crossed", Target::Box, Vector3::one(), edgeOn, true,
                     boxAt(2 * edge - 0.005f, Quaternion::euler(0, 0, 45)), true});
    cases.push_back({"box edge to edge, crossed, apart", Target::Box, Vector3::one(), edgeOn, true,
                     boxAt(2 * edge + 0.005f, Quaternion::euler(0, 0, 45)), false});
    // Scaled: a sphere takes its largest scale (radius 1.5), a box each axis, turned with it.
    const Vector3 stretched(1, 3, 2);
    cases.push_back({"sphere to a scaled sphere", Target::Sphere, stretched, none, false, sphereAt(2.0f - 1e-3f), true});
    cases.push_back({"sphere to a scaled sphere, apart", Target::Sphere, stretched, none, true, sphereAt(2.0f + 1e-3f), false});
    const Quaternion quarter = Quaternion::euler(0, 90, 0);
    cases.push_back({"box to a scaled turned box", Target::Box, Vector3(3, 1, 1), quarter, false, boxAt(1.0f - 1e-3f), true});
    cases.push_back({"box to a scaled turned box, apart", Target::Box, Vector3(1, 1, 3), quarter, true, boxAt(2.0f + 1e-3f), false});
    cases.push_back({"box to a scaled turned box, along", Target::Box, Vector3(1, 1, 3), quarter, true, boxAt(2.0f - 1e-3f), true});
    cases.push_back({"sphere to a stretched capsule", Target::CapsuleAlongX, Vector3(2, 1, 1), none, false,
                     sphereAt(1.5f + 0.5f - 1e-3f), true});
    cases.push_back({"box to a thickened capsule", Target::CapsuleAlongY, Vector3(1, 1, 3), none, true,
                     boxAt(0.75f + 0.5f + 1e-3f), false});
    return cases;
}

class OverlapContact : public testing::TestWithParam<ContactCase> {};

}  // namespace

TEST_P(OverlapContact, ShapeTestsAndNarrowPhaseAgree) {
    const ContactCase& c = GetParam();
    PhysicsScene scene;
    GameObject* object = scene.object("Target", Vector3::zero());
    object->transform().setRotation(c.rotation);
    object->transform().setLocalScale(c.scale);
    if (c.part) object->addComponent<Rigidbody>()->setKinematic(true);
    Collider* collider = nullptr;
    if (c.target == Target::Sphere) collider = object->addComponent<SphereCollider>();
    if (c.target == Target::Box) collider = object->addComponent<BoxCollider>();
    if (c.target == Target::CapsuleAlongX || c.target == Target::CapsuleAlongY) {
        auto* capsule = object->addComponent<CapsuleCollider>();
        capsule->setRadius(0.25f);
        capsule->setHeight(c.target == Target::CapsuleAlongX ? 1.5f : 2.0f);
        capsule->setDirection(c.target == Target::CapsuleAlongX ? CapsuleCollider::kX : CapsuleCollider::kY);
        collider = capsule;
    }
    ASSERT_EQ(collider->attachedRigidbody() != nullptr, c.part);
    scene.step();
    const Found expected = c.overlaps ? Found{collider} : Found{};
    EXPECT_EQ(ask(scene.physics, c.probe, false), expected) << "shape tests";
    EXPECT_EQ(ask(scene.physics, c.probe, true), expected) << "narrow phase";
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlapContact, testing::ValuesIn(contactCases()),
                         [](const testing::TestParamInfo<ContactCase>& param) {
                             std::string name;
                             for (const char ch : param.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });
