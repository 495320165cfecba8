// The damage dealers: DamageOnTouch's entry and stay damage, Projectile's flight and single hit,
// AOEDamage's area hit; none of them hits a target twice in one hit or hits the dead.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/layers.h"
#include "engine/render/particle_system.h"
#include "game/physics/aoe_damage.h"
#include "game/physics/damage_on_touch.h"
#include "game/physics/damageable.h"
#include "game/physics/projectile.h"
#include "game/physics/sphere_probe.h"
#include "tests/game/physics/physics_fixture.h"

using namespace engine;
using game::Damageable;
using game::Pushback;
using physics_tests::Journal;
using physics_tests::PhysicsTest;
using physics_tests::Slide;

namespace {

// Writes "frame name amount push effects" for every hit its Damageable takes.
class HitLog : public Component, public Damageable::Callback {
public:
    explicit HitLog(Journal& journal) : journal_(journal) {}
    void onDamage(Damageable& target, float amount, const Pushback& pushback,
                  std::span<const Damageable::Effect> effects) override {
        journal_.push_back(std::to_string(time().frameCount) + " " + target.gameObject().name() + " " +
                           std::to_string(static_cast<int>(amount)) + " push " +
                           std::to_string(static_cast<int>(pushback.force)) + " effects " +
                           std::to_string(effects.size()));
    }
    void onDeath(Damageable& target) override { journal_.push_back(target.gameObject().name() + " died"); }

private:
    Journal& journal_;
};

class DealerTest : public PhysicsTest {
protected:
    // A damageable ball (a kinematic body) with lots of health on `layer`.
    Damageable* target(const std::string& name, const Vector3& position, int layer = 5, float radius = 0.4f) {
        SphereCollider* collider = ball(name, position, radius, layer);
        auto* damageable = collider->gameObject().addComponent<Damageable>();
        damageable->maxHealth = 100000;
        damageable->setHealth(100000);
        damageable->registerCallback(collider->gameObject().addComponent<HitLog>(journal));
        return damageable;
    }
    Journal journal;
};

}  // namespace

TEST_F(DealerTest, DamageOnTouchHurtsOnEntryAndThenOncePerSecondWhileInside) {
    game::LayerProbe* volume = probe("Spikes", Vector3::zero(), Vector3(4, 4, 4), Layers::bit(5), false);
    auto* spikes = volume->gameObject().addComponent<game::DamageOnTouch>();
    spikes->stayDamage = 5;
    spikes->stayDelay = 1;
    spikes->pushbackForce = 30;
    Damageable* victim = target("Victim", Vector3(-10, 0, 0));
    step(10);
    victim->transform().setPosition(Vector3::zero());
    step(160);  // 3.2 s inside
    ASSERT_EQ(journal.size(), 4u);  // the entry, then 3 stay hits
    EXPECT_EQ(journal[0], "11 Victim 100 push 30 effects 0");
    // The stay clock counts physics time from the first step: hits about 1, 2 and 3 s in
    // (50 steps of 0.02 s apart, give or take the rounding of the sum).
    int previous = 0;
    for (size_t i = 1; i < journal.size(); ++i) {
        EXPECT_NE(journal[i].find(" Victim 5 push 0 effects 0"), std::string::npos);
        const int frameOfHit = std::stoi(journal[i]);
        EXPECT_NEAR(frameOfHit - previous, 50, 1);
        previous = frameOfHit;
    }
}

TEST_F(DealerTest, DamageOnTouchHitsATargetWithSeveralCollidersOnceAndLeavesTheDeadAlone) {
    game::LayerProbe* volume = probe("Lava", Vector3::zero(), Vector3(4, 4, 4), Layers::bit(5), false);
    auto* lava = volume->gameObject().addComponent<game::DamageOnTouch>();
    lava->stayDamage = 1;
    lava->stayDelay = 0;  // every step
    Damageable* twin = target("Twin", Vector3(10, 0, 0));
    auto* second = twin->gameObject().addComponent<SphereCollider>();
    second->setRadius(0.3f);
    second->setCenter(Vector3(0.5f, 0, 0));
    Damageable* dead = target("Dead", Vector3(10, 3, 0));
    dead->killSelf();
    Damageable* off = target("Off", Vector3(10, -3, 0));
    off->Component::setEnabled(false);
    step();
    journal.clear();
    for (Damageable* d : {twin, dead, off}) d->transform().setPosition(d->transform().position() - Vector3(10, 0, 0));
    step(3);
    EXPECT_EQ(journal, (Journal{"2 Twin 100 push 0 effects 0", "3 Twin 1 push 0 effects 0", "4 Twin 1 push 0 effects 0"}));

    lava->Component::setEnabled(false);  // switched off: harmless
    journal.clear();
    step(2);
    EXPECT_TRUE(journal.empty());
}

TEST_F(DealerTest, AProjectileFliesAheadAndRemovesItselfWhenTooOld) {
    game::LayerProbe* volume = probe("Arrow", Vector3::zero(), Vector3(0.2f, 0.2f, 0.2f), Layers::bit(5), false);
    GameObject* arrow = &volume->gameObject();
    arrow->transform().setRotation(Quaternion::euler(0, 90, 0));  // facing +x
    auto* projectile = arrow->addComponent<game::Projectile>();
    projectile->speed = 10;
    projectile->lifetime = 0.5f;
    step(10);  // 0.2 s
    EXPECT_NEAR(arrow->transform().position().x, 2.0f, 0.21f);
    const Ref<GameObject> alive(arrow);
    step(14);  // 0.48 s old
    EXPECT_TRUE(alive);
    step(3);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(journal.empty());
}

TEST_F(DealerTest, AProjectileHittingAWallLeavesOnlyItsParticles) {
    box("Wall", Vector3(3, 0, 0), Vector3(1, 4, 4), 5);
    game::LayerProbe* volume = probe("Bolt", Vector3::zero(), Vector3(0.2f, 0.2f, 0.2f), Layers::bit(5), false);
    GameObject* bolt = &volume->gameObject();
    bolt->transform().setRotation(Quaternion::euler(0, 90, 0));
    GameObject* sparks = object("Sparks", Vector3::zero(), 0, bolt);
    sparks->addComponent<ParticleSystem>();
    sparks->setActive(false);
    auto* projectile = bolt->addComponent<game::Projectile>();
    projectile->speed = 10;
    projectile->onHitParticles = Ref<ParticleSystem>(sparks->getComponent<ParticleSystem>());
    const Ref<GameObject> alive(bolt);
    step(40);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(sparks->alive());
    EXPECT_TRUE(sparks->activeInHierarchy());
    EXPECT_EQ(sparks->transform().parent(), nullptr);
    EXPECT_NEAR(sparks->transform().position().x, 2.5f, 0.21f);  // where it touched the wall
}

// A limb collider without health of its own: the first sibling within 5 units that has health
// is hit, but only when its layer is in the probe's mask. One projectile hits once, even when
// several colliders touch it in the same step.
TEST_F(DealerTest, AProjectileReachesABodyThroughItsLimbAndHitsOnce) {
    struct Case {
        const char* name;
        int bodyLayer;
        bool parented;
        bool bodyTouches;  // the body's own collider touches the projectile too
        Journal expected;
    };
    const Case cases[] = {
        {"body layer in the mask", 5, true, false, {"Hero 1 push 40 effects 0"}},
        {"body layer not in the mask", 6, true, false, {}},
        {"limb without a parent", 5, false, false, {}},
        {"limb and body touching at once", 5, true, true, {"Hero 1 push 40 effects 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        GameObject* rig = object("Rig", Vector3(0, 0, 0));
        Damageable* hero = target("Hero", c.bodyTouches ? Vector3(0, 0, -0.9f) : Vector3(0, 0, 3), c.bodyLayer);
        hero->transform().setParent(&rig->transform());
        hero->gameObject().getComponent<SphereCollider>()->setEnabled(c.bodyTouches);
        GameObject* limb = object("Limb", Vector3(0, 0, 0), 7, c.parented ? rig : nullptr);
        auto* limbBody = limb->addComponent<Rigidbody>();
        limbBody->setKinematic(true);
        limb->addComponent<SphereCollider>()->setRadius(0.5f);
        game::LayerProbe* volume = probe("Spear", Vector3(0, 0, -0.5f), Vector3(0.5f, 0.5f, 0.5f), Layers::bit(5) | Layers::bit(7), false);
        volume->gameObject().addComponent<game::Projectile>()->speed = 0;
        const Ref<GameObject> spear(&volume->gameObject());
        Journal expected;
        for (const std::string& hit : c.expected) expected.push_back(std::to_string(frame() + 1) + " " + hit);
        step(2);
        EXPECT_EQ(journal, expected);
        EXPECT_FALSE(spear);
        destroy(rig);
        destroy(limb);
        step();
    }
}

TEST_F(DealerTest, AOEDamageHitsAtMostFifteenTargetsOnceEachByLayer) {
    GameObject* centre = object("Slam");
    auto* area = centre->addComponent<game::SphereProbe>();
    area->radius = 20;
    area->layerMask = Layers::kAll;
    auto* slam = centre->addComponent<game::AOEDamage>();
    slam->probe = Ref<game::PhysicsProbe>(area);
    slam->damage = 7;
    slam->knockBack = 12;
    slam->damageLayer = Layers::bit(5) | Layers::bit(31);
    slam->knockbackLayer = Layers::bit(6) | Layers::bit(31);
    slam->damageEffects = {Damageable::Effect::stun};

    Damageable* damaged = target("Damaged", Vector3(1, 0, 0), 5);
    auto* extra = damaged->gameObject().addComponent<SphereCollider>();  // a second collider: still one hit
    extra->setCenter(Vector3(0, 0.5f, 0));
    target("Pushed", Vector3(2, 0, 0), 6);
    target("Both", Vector3(3, 0, 0), 31);
    target("Dead", Vector3(4, 0, 0), 5)->killSelf();
    step();
    journal.clear();

    slam->setEnabled(false);  // switching it off does nothing
    EXPECT_TRUE(journal.empty());
    slam->setEnabled(true);
    EXPECT_EQ(journal, (Journal{"1 Damaged 7 push 0 effects 1", "1 Pushed 0 push 12 effects 1", "1 Both 7 push 12 effects 1"}));

    for (int i = 0; i < 20; ++i) target("Crowd" + std::to_string(i), Vector3(-1.0f - i * 0.5f, 2, 0), 5, 0.2f);
    step();
    journal.clear();
    slam->trigger();
    // 15 colliders: Damaged's two, Pushed, Both, Dead (can't be hit), then the first 10 of the crowd.
    EXPECT_EQ(journal.size(), 13u);
    EXPECT_EQ(journal.back(), "2 Crowd9 7 push 0 effects 1");

    slam->probe = nullptr;
    journal.clear();
    slam->trigger();
    EXPECT_TRUE(journal.empty());
}
