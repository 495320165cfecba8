/*
 * Tests when a particle system emits, ages, freezes and ends, and where its particles are. Most
 * tests build a system through makeSystem, start it with play() or emit(), move the world's clock
 * with runFor() and then count the particles. Others advance a system directly with simulate(), or
 * compare whole runs made with equal and different random seeds. The counts rest on the helper's
 * settings of 10 particles per second and a lifetime of 100 seconds, unless a test changes them.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/render/particle_system.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A system set up while its object is inactive, so nothing plays before the test says so.
ParticleSystem* makeSystem(TestWorld& world, const std::string& name, bool playOnAwake = false) {
    GameObject* object = world.create(name);
    object->setActive(false);
    auto* system = object->addComponent<ParticleSystem>();
    system->setPlayOnAwake(playOnAwake);
    // Far longer than the tests run, so counts show emission alone; tests about particles dying
    // set a shorter lifetime.
    system->setStartLifetime(100.0f);
    system->setRateOverTime(10.0f);
    // Activation is what starts a system with playOnAwake set, so the settings above must be made
    // first.
    object->setActive(true);
    return system;
}

}  // namespace

TEST(ParticleSystem, PlayStopAndEmitCounts) {
    TestWorld world;
    ParticleSystem* system = makeSystem(world, "Sparks");
    EXPECT_TRUE(system->isStopped());
    world.runFor(1.0);
    EXPECT_EQ(system->particleCount(), 0);  // not played

    system->play();
    EXPECT_TRUE(system->isPlaying());
    EXPECT_TRUE(system->isEmitting());
    world.runFor(1.0);
    EXPECT_EQ(system->particleCount(), 10);  // 10 per second

    // Emitting by hand adds the particles at once, without waiting for a step of the world.
    system->emit(5);
    EXPECT_EQ(system->particleCount(), 15);
    // Switching emission off stops the steady rate although the system keeps playing: half a
    // second would have added 5 more.
    system->setEmissionEnabled(false);
    world.runFor(0.5);
    EXPECT_EQ(system->particleCount(), 15);
    // Switched on again so that the unchanged count after stop() is due to the stop and not to
    // this switch.
    system->setEmissionEnabled(true);

    system->stop();
    EXPECT_FALSE(system->isPlaying());
    EXPECT_FALSE(system->isEmitting());
    world.runFor(1.0);
    EXPECT_EQ(system->particleCount(), 15);  // stopped emitting; the live ones stay
    system->emit(2);                         // emitting by hand works while stopped
    EXPECT_EQ(system->particleCount(), 17);

    system->play();
    system->stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isStopped());

    // The limit cuts a burst short instead of refusing it: of 10 requested particles, 3 appear.
    system->setMaxParticles(3);
    system->emit(10);
    EXPECT_EQ(system->particleCount(), 3);
}

TEST(ParticleSystem, PauseFreezesEverything) {
    TestWorld world;
    ParticleSystem* system = makeSystem(world, "Smoke", true);  // plays when enabled
    EXPECT_TRUE(system->isPlaying());
    world.runFor(0.5);
    // Count, position and time are recorded just before the pause, since a pause must hold all
    // three still, live particles included.
    const int count = system->particleCount();
    const Vector3 position = system->particles().front().position;
    const float time = system->time();
    system->pause();
    EXPECT_TRUE(system->isPaused());
    EXPECT_FALSE(system->isPlaying());
    world.runFor(1.0);
    EXPECT_EQ(system->particleCount(), count);
    EXPECT_EQ(system->particles().front().position, position);
    EXPECT_FLOAT_EQ(system->time(), time);
    system->play();  // resumes, does not restart
    EXPECT_FLOAT_EQ(system->time(), time);
    EXPECT_TRUE(system->isPlaying());
}

TEST(ParticleSystem, UnscaledSystemsKeepRunningWhileTheWorldIsFrozen) {
    TestWorld world;
    ParticleSystem* scaled = makeSystem(world, "Scaled");
    ParticleSystem* unscaled = makeSystem(world, "Unscaled");
    unscaled->setUseUnscaledTime(true);
    scaled->play();
    unscaled->play();
    // The time scale slows the game clock to nothing, but runFor still passes a second of unscaled
    // time. At 10 per second that gives the unscaled system 10 particles.
    setTimeScale(0.0f);
    world.runFor(1.0);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_FLOAT_EQ(scaled->time(), 0.0f);
    EXPECT_EQ(unscaled->particleCount(), 10);
    EXPECT_NEAR(unscaled->time(), 1.0f, 1e-4f);

    // The time scale is still 0, so changing clocks freezes the system with the 10 particles it
    // has.
    unscaled->setUseUnscaledTime(false);  // back on the game clock: frozen too
    world.runFor(1.0);
    EXPECT_EQ(unscaled->particleCount(), 10);
}

TEST(ParticleSystem, DestroyStopActionWaitsForTheLastParticle) {
    TestWorld world;
    ParticleSystem* system = makeSystem(world, "Burst");
    system->setLooping(false);
    system->setDuration(0.5f);
    system->setStartLifetime(1.0f);
    system->setRateOverTime(20.0f);
    system->setStopAction(ParticleSystem::StopAction::Destroy);
    // The raw pointer dangles once the stop action has run. The Ref turns false when its object is
    // destroyed, so it can be tested afterwards.
    Ref<GameObject> object(&system->gameObject());
    system->play();

    world.runFor(1.2);  // emission ended at 0.5 s; the last particles live until about 1.5 s
    ASSERT_TRUE(object);
    EXPECT_FALSE(system->isEmitting());
    // A system whose emission has run out counts as playing until its last particle dies, unlike
    // one ended by stop().
    EXPECT_TRUE(system->isPlaying());
    EXPECT_GT(system->particleCount(), 0);
    // Half a second at 20 per second emits at most 10. Those born in the first 0.2 s have already
    // died by now.
    EXPECT_LE(system->particleCount(), 10);

    // This reaches 1.7 s, past the end of the last particle. From here on system must not be used.
    world.runFor(0.5);
    EXPECT_FALSE(object);
}

TEST(ParticleSystem, StopActionsAfterStopAndNotForHandEmittedParticles) {
    TestWorld world;
    ParticleSystem* cleared = makeSystem(world, "Cleared");
    cleared->setStopAction(ParticleSystem::StopAction::Disable);
    cleared->play();
    world.step();
    cleared->stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    // The stop action is given a step of the world to run in, as it is not expected straight after
    // stop(). Disable switches off the whole object, not just the component.
    world.step();
    EXPECT_FALSE(cleared->gameObject().activeSelf());

    ParticleSystem* stopped = makeSystem(world, "Stopped");
    stopped->setStartLifetime(0.5f);
    stopped->setStopAction(ParticleSystem::StopAction::Destroy);
    stopped->play();
    world.runFor(0.3);
    ASSERT_GT(stopped->particleCount(), 0);
    Ref<GameObject> stoppedObject(&stopped->gameObject());
    stopped->stop();  // the live particles finish first
    // Now at 0.6 s. Particles born shortly before the stop at 0.3 s live until about 0.8 s, so the
    // object must still be there; the next run reaches 0.9 s.
    world.runFor(0.3);
    EXPECT_TRUE(stoppedObject);
    world.runFor(0.3);
    EXPECT_FALSE(stoppedObject);

    ParticleSystem* byHand = makeSystem(world, "ByHand");
    byHand->setStopAction(ParticleSystem::StopAction::Destroy);
    byHand->setStartLifetime(0.1f);
    byHand->emit(3);
    Ref<GameObject> object(&byHand->gameObject());
    // Particles age even though the system was never played: all three outlive their 0.1 s here
    // and vanish.
    world.runFor(0.5);
    EXPECT_EQ(byHand->particleCount(), 0);
    EXPECT_TRUE(object);  // never played, so never stopped
}

TEST(ParticleSystem, ParticlesMoveInTheirSimulationSpace) {
    TestWorld world;
    ParticleSystem* local = makeSystem(world, "Local");
    ParticleSystem* inWorld = makeSystem(world, "World");
    inWorld->setSimulationSpace(ParticleSystem::SimulationSpace::World);
    for (ParticleSystem* system : {local, inWorld}) {
        // With no angle and no radius the particle starts at the emitter and flies exactly along
        // forward, so its path can be worked out by hand.
        system->setShapeAngle(0.0f);
        system->setShapeRadius(0.0f);
        system->setStartSpeed(2.0f);
        system->transform().setEulerAngles({0, 90, 0});  // forward is +x
        system->emit(1);
        system->simulate(0.5f);
        // Moving the emitter after the simulation is what separates the two spaces: until now both
        // particles are at the same world position.
        system->transform().setPosition({0, 0, 10});
    }
    // Emitted along forward at 2 units/s for 0.5 s.
    const Vector3 localPoint = local->worldPosition(local->particles()[0]);
    const Vector3 worldPoint = inWorld->worldPosition(inWorld->particles()[0]);
    // The local particle is at (0,0,1) in emitter space; the turn makes that (1,0,0) and the move
    // adds 10 in z. The world particle keeps (1,0,0).
    EXPECT_NEAR(localPoint.x, 1.0f, 1e-4f);
    EXPECT_NEAR(localPoint.z, 10.0f, 1e-4f);  // carried along with the emitter
    EXPECT_NEAR(worldPoint.x, 1.0f, 1e-4f);
    EXPECT_NEAR(worldPoint.z, 0.0f, 1e-4f);   // stayed where it was emitted

    // The particle had no vertical speed, so one second at a modifier of 1 leaves exactly the
    // gravity constant, downwards.
    inWorld->setGravityModifier(1.0f);
    inWorld->simulate(1.0f);
    EXPECT_NEAR(inWorld->particles()[0].velocity.y, -ParticleSystem::kGravity, 1e-4f);
    EXPECT_LT(inWorld->particles()[0].position.y, 0.0f);
}

TEST(ParticleSystem, StartValuesComeFromTheSharedRandomSourceRepeatably) {
    // Each run builds its own world from the seed, which also seeds the shared random source. The
    // deduced return type drops any reference, so the particles can outlive the world that is
    // destroyed on return.
    auto run = [](uint64_t seed) {
        TestWorld world(seed);
        ParticleSystem* system = makeSystem(world, "Confetti");
        system->setStartSpeed({1.0f, 5.0f});
        system->setStartSize({0.5f, 2.0f});
        system->setStartColor(ParticleSystem::StartColor::fromGradient(Gradient::between(Color::red(), Color::blue())));
        system->setShape(ParticleSystem::Shape::Sphere);
        system->play();
        world.runFor(1.0);
        return system->particles();
    };
    const auto first = run(7);
    const auto again = run(7);
    const auto other = run(8);
    ASSERT_EQ(first.size(), again.size());
    ASSERT_FALSE(first.empty());
    bool differs = false;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, again[i].position);
        EXPECT_EQ(first[i].color, again[i].color);
        EXPECT_GE(first[i].size, 0.5f);
        EXPECT_LE(first[i].size, 2.0f);
        // At a point t between red and blue the colour is (1 - t, 0, t), so red and blue add up to
        // 1 whatever t was drawn.
        EXPECT_NEAR(first[i].color.r + first[i].color.b, 1.0f, 1e-5f);  // on the red-to-blue gradient
        EXPECT_FLOAT_EQ(first[i].color.g, 0.0f);
        // One differing position is enough, and the size check keeps the index valid should the
        // other run hold fewer particles.
        differs |= i < other.size() && !(first[i].position == other[i].position);
    }
    EXPECT_TRUE(differs);
}

TEST(ParticleSystem, ConstantStartValuesDrawNoRandomNumbers) {
    TestWorld world(99);
    ParticleSystem* system = makeSystem(world, "Steady");
    // The shape is reduced to a single point and direction, so that it needs no random numbers
    // either.
    system->setShapeAngle(0.0f);
    system->setShapeRadius(0.0f);
    system->emit(20);
    // A new generator with the world's seed stands where the shared one began. If emitting had
    // drawn even one number, the two would no longer give the same next value.
    Random fresh(99);
    EXPECT_EQ(sharedRandom().nextUInt(), fresh.nextUInt());
}

TEST(ParticleSystem, TheFreezingOperationReachesItAsAClockSwitch) {
    TestWorld world;
    GameObject* effect = world.create("Effect");
    GameObject* sparks = world.create("Sparks", effect);
    sparks->setActive(false);  // the freezing operation visits inactive objects too
    auto* system = sparks->addComponent<ParticleSystem>();
    // The search asks for the interface and not for ParticleSystem, starts at the parent, and
    // passes true to include inactive objects.
    const std::vector<ClockSwitch*> switches = effect->getComponentsInChildren<ClockSwitch>(true);
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0]->clockSwitchPass(), ClockSwitch::Pass::ParticleSystem);
    // Converting the system to a ClockSwitch by way of a Ref must give the same interface pointer
    // as the search.
    EXPECT_EQ(Ref<ClockSwitch>(system).get(), switches[0]);
    switches[0]->setUnscaledClock(true);
    EXPECT_TRUE(system->useUnscaledTime());
    switches[0]->setUnscaledClock(false);
    EXPECT_FALSE(system->useUnscaledTime());
}
