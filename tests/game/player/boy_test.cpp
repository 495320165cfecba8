/*
 * Puts the boy through lost controls, hits, falls, death, revival and pickups in a headless world,
 * with fakes standing in for the level, the charge attack and the pickups. BoyWorld builds him
 * with a real body, health and movement schemes and runs one frame so that he has started;
 * DeathWorld adds a death screen and PickupWorld a pickup under its own root. BoyTemplates writes
 * real content to disk and loads it for the tests that copy templates. Where both are used, the
 * templates are declared before the world, so that they outlive the objects that point at them.
 * Tests act through damage, positions and direct calls, then read the state back.
 */
#include "game/player/boy.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/asset_database.h"
#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/math/quaternion.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "game/physics/damageable.h"
#include "game/physics/levitating.h"
#include "game/player/death_screen_ui.h"
#include "game/player/player_dpad_movement.h"
#include "game/player/headstone.h"
#include "game/player/player_pickup.h"
#include "game/player/player_state.h"
#include "game/player/player_swipe_movement.h"
#include "game/player/player_targeting.h"
#include "game/physics/physics_types.h"
#include "game/player/player_types.h"
#include "game/state/game_state.h"
#include "game/state/game_state_player.h"
#include "game/state/pickup_type.h"
#include "game/state/resource_type.h"
#include "game/state/weapon.h"
#include "player_fakes.h"
#include "tests/support/test_world.h"

using namespace player_test;
using game::Boy;

namespace {

// The boy with his real body, health and movement schemes, on no ground: his body neither
// falls nor snaps anywhere, so he stays where a test puts him.
struct BoyWorld {
    // Declared first because the initialiser of object creates in it, and because the pointers
    // below lead to things it holds.
    testing_support::TestWorld world{testing_support::TestWorld::withPhysics};
    engine::GameObject* object = world.create("Boy");
    game::Levitating* body = nullptr;
    game::Damageable* health = nullptr;
    game::PlayerSwipeMovement* swipe = nullptr;
    game::PlayerDPadMovement* press = nullptr;
    FakeCharge* charge = nullptr;
    FakeLevel* level = nullptr;
    Boy* boy = nullptr;

    BoyWorld() {
        // Later tests count on this height: a fall without a checkpoint brings him back to (0, 5,
        // 0), and collected resources are reported there.
        object->transform().setPosition({0, 5, 0});
        object->addComponent<engine::Rigidbody>()->setUseGravity(false);
        object->addComponent<engine::CapsuleCollider>()->setHeight(2);
        body = object->addComponent<game::Levitating>();
        body->pullToGroundOnStart = false;
        body->gravityModifier = 0;
        health = object->addComponent<game::Damageable>();
        // One heart is 100 health, so he starts with three full hearts.
        health->maxHealth = 300;
        health->setHealth(300);
        swipe = object->addComponent<game::PlayerSwipeMovement>();
        press = object->addComponent<game::PlayerDPadMovement>();
        charge = object->addComponent<FakeCharge>();
        level = object->addComponent<FakeLevel>();
        addBoy();
        // Runs a frame only after everything is wired, so that a test begins with a boy who has
        // started.
        world.step();
    }

    // Kept apart from the constructor so that DeathWorld can put a second boy on the same object.
    // It also renews swipe's pointer back to the boy, which would otherwise still lead to the one
    // destroyed.
    void addBoy() {
        boy = object->addComponent<Boy>();
        boy->levitating = body;
        boy->health = health;
        boy->movement = swipe;
        boy->pressMovement = press;
        boy->chargeAttack = charge;
        boy->levelManager = level;
        swipe->boy = boy;
        press->swipeMovement = swipe;
        press->levitating = body;
    }

    // The pushes the boy gave his body, in order.
    std::vector<engine::Vector3> forces() const {
        // Reads the body's own list of outside forces; an empty result means that no push was
        // given.
        std::vector<engine::Vector3> out;
        for (const auto& entry : body->outsideForces) out.push_back(entry.force);
        return out;
    }
};

TEST(BoyTokens, ControlsComeBackOnlyWhenEveryTokenIsReturned) {
    BoyWorld w;
    // Gives him a heading and a speed first, so that the checks below can tell a stopped body from
    // one that was reset altogether.
    w.body->setMovement(30, 5);
    const int32_t first = w.boy->disableMovement(w.swipe);
    const int32_t second = w.boy->disableMovement(w.press);
    // The two checks take the token range from either end: at least 1, and at most one below the
    // largest int32_t.
    EXPECT_GE(first, 1);
    EXPECT_LE(second, 2147483646);
    EXPECT_FALSE(w.swipe->enabled());
    EXPECT_FALSE(w.charge->allowed);
    EXPECT_EQ(w.body->getSpeed(), 0);
    EXPECT_EQ(w.body->getAngle(), 30);  // heading kept

    // One token is still out after this, so the controls have to stay off until the second comes
    // back.
    w.boy->enableMovement(first);
    EXPECT_FALSE(w.swipe->enabled());
    w.boy->enableMovement(second);
    EXPECT_TRUE(w.swipe->enabled());
    EXPECT_TRUE(w.charge->allowed);
}

TEST(BoyTokens, ReturningATokenTwiceLogsTheErrorAndTheListing) {
    BoyWorld w;
    const int32_t held = w.boy->disableMovement(w.press);
    const int32_t returned = w.boy->disableMovement(w.swipe);
    w.boy->enableMovement(returned);
    // Cleared so that the lines read below come from the second return alone.
    w.world.log().clear();
    w.boy->enableMovement(returned);

    const auto& lines = w.world.log().messages();
    // One line for the error, one for the count and one for the token still held. Fatal, because
    // the lines are indexed next.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[0].text, "Enabling movement with unregistered token " + std::to_string(returned));
    EXPECT_EQ(lines[1].text, "Boy movement disable tokens: 1");
    // The owner is listed by the name of its object: the press movement sits on the object called
    // "Boy".
    EXPECT_EQ(lines[2].text, "0) Token: " + std::to_string(held) + ", Owner: Boy");
    EXPECT_EQ(lines[2].context, "Boy");
    EXPECT_EQ(w.boy->disableMovementTokens.size(), 1u);
    // The failed return must not free the other holder's token, so the controls remain off.
    EXPECT_FALSE(w.swipe->enabled());
}

// The caller's optional is the memory of this call: disabling with a filled one takes no second
// token, and enabling gives the token back and empties it.
TEST(BoyTokens, SetMovementDisabledKeepsOneTokenPerCaller) {
    BoyWorld w;
    std::optional<int32_t> token;
    w.boy->setMovementDisabled(true, token, w.press);
    w.boy->setMovementDisabled(true, token, w.press);
    EXPECT_EQ(w.boy->disableMovementTokens.size(), 1u);
    w.boy->setMovementDisabled(false, token, w.press);
    EXPECT_FALSE(token.has_value());
    EXPECT_TRUE(w.boy->disableMovementTokens.empty());
    w.world.log().clear();
    // With nothing held this does nothing at all. Passing on an unknown token would have logged
    // the error that the test above looks for.
    w.boy->setMovementDisabled(false, token, w.press);
    EXPECT_TRUE(w.world.log().messages().empty());
}

TEST(BoyDamage, FlashColourHitEffectAndPushbackFollowTheHit) {
    struct Case {
        float amount;
        float force;
        bool white;
        size_t forces;
    };
    // A hit begins to count as damage somewhere above 0.005 and no later than 0.01. Below that the
    // flash is white and the force is dropped, as the second case shows with its force of 1; from
    // there on the flash is red and the body gets one push.
    for (const Case& c : {Case{0, 0, true, 0}, Case{0.005f, 1, true, 0}, Case{0.01f, 30, false, 1}, Case{50, 50, false, 1}}) {
        // A new world for each case, so that neither lost health nor an earlier push carries over.
        BoyWorld w;
        auto white = std::make_shared<engine::Material>();
        auto red = std::make_shared<engine::Material>();
        w.boy->whiteFlashMaterial = white;
        w.boy->redFlashMaterial = red;
        auto* flash = w.object->addComponent<game::WhiteFlash>();
        w.boy->damageFlashes = {flash};
        // The hit comes from 2 units behind him at his own height, which makes the direction away
        // from it exactly (0, 0, 1).
        w.health->takeDamage(c.amount, game::Pushback{{0, 5, -2}, c.force});
        EXPECT_EQ(flash->whiteMaterial, c.white ? white : red) << c.amount;
        const std::vector<engine::Vector3> forces = w.forces();
        ASSERT_EQ(forces.size(), c.forces) << c.force;
        if (c.forces) {
            // Away from the origin, flat, scaled by the force.
            const engine::Vector3 expected = engine::Vector3(0, 0, 1) * c.force;
            EXPECT_NEAR(forces[0].z, expected.z, 1e-4);
            EXPECT_EQ(forces[0].y, 0);
        }
        // The bar shows whole hearts, rounded down: a hit of 50 leaves 250 health and two filled
        // hearts.
        EXPECT_EQ(w.level->bar.filled, static_cast<int>(w.health->health() / 100));
    }
}

TEST(BoyDamage, PushbackKeepsTheHorizontalPartWithoutRenormalising) {
    BoyWorld w;
    // The source is 3 to the side and 4 below, at a distance of 5, so the unit vector is (0.6,
    // 0.8, 0). Dropping the vertical part leaves a push of 6, not the full 10.
    w.boy->pushback(w.object->transform().position() - engine::Vector3(3, 4, 0), 10);
    const std::vector<engine::Vector3> forces = w.forces();
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_NEAR(forces[0].x, 6, 1e-4);  // 0.6 of the unit vector, times 10
    EXPECT_EQ(forces[0].y, 0);
}

TEST(BoyFall, WithoutACheckpointTheBoyReturnsToTheStartAfterOneHeart) {
    BoyWorld w;
    // This is 100.5 below his start and counts as fallen. The x of 3 is there to show that the
    // return resets the whole position, not just the height.
    w.object->transform().setPosition({3, -95.5f, 0});
    w.world.step();
    // The fall costs one heart of 100, from 300 to 200.
    EXPECT_EQ(w.health->health(), 200);
    EXPECT_EQ(w.object->transform().position(), engine::Vector3(0, 5, 0));
    w.world.step(3);
    EXPECT_EQ(w.health->health(), 200);  // no more hits once he is back
}

TEST(BoyFall, WithACheckpointTheBoyGoesThere) {
    BoyWorld w;
    // A checkpoint takes precedence over the start at (0, 5, 0).
    w.level->checkpoint = engine::Vector3(7, 1, 7);
    w.object->transform().setPosition({0, -200, 0});
    w.world.step();
    EXPECT_EQ(w.health->health(), 200);
    EXPECT_EQ(w.object->transform().position(), engine::Vector3(7, 1, 7));
}

TEST(BoyGuards, AnInvalidPositionIsReportedOncePerChange) {
    // A boy without a body: the physics would put a body's object back where it was.
    testing_support::TestWorld world;
    engine::GameObject* object = world.create("Boy");
    object->transform().setPosition({0, 5, 0});
    object->addComponent<Boy>();
    world.step();
    // NaN is unequal even to itself, so a plain comparison with the previous position would see a
    // change in each of the three frames and report three times. The message carries the last
    // valid position.
    object->transform().setPosition({1.25f, 5, std::nanf("")});
    world.step(3);
    EXPECT_EQ(world.analytics().count(engine::CapturingAnalytics::Kind::Error, "Player NaN position (previous: (0.0, 5.0, 0.0))"), 1u);
}

TEST(BoyStart, AsksTheWindowForSixtyFramesASecond) {
    testing_support::TestWorld world;
    EXPECT_EQ(world.engine().targetFrameRate(), 0) << "the platform's own pace until someone asks";
    world.create("Boy")->addComponent<Boy>();
    world.step();
    EXPECT_EQ(world.engine().targetFrameRate(), 60);
}

TEST(BoyInstance, IsLookedUpAgainOnceTheCachedBoyIsGone) {
    BoyWorld w;
    EXPECT_EQ(Boy::instance(), w.boy);
    // No step follows: the lookup has to stop returning the destroyed boy at once, and the new one
    // must be found just as promptly.
    engine::destroy(w.object);
    EXPECT_EQ(Boy::instance(), nullptr);
    auto* other = w.world.create("Other")->addComponent<Boy>();
    EXPECT_EQ(Boy::instance(), other);
}

TEST(BoyPushbackAnimation, KnockBackSwitchesSwipeInputOffAndOn) {
    BoyWorld w;
    // Calls the handler directly in place of a playing animation. The switch it turns is
    // enableInput, apart from the enabled() state that the disable tokens govern.
    w.boy->onAnimationEvent(game::PlayerAnimation::AnimationEvent::pushbackStart);
    EXPECT_FALSE(w.swipe->enableInput);
    EXPECT_TRUE(w.press->enableInput);  // only the swipe movement's switch
    w.boy->onAnimationEvent(game::PlayerAnimation::AnimationEvent::pushbackEnd);
    EXPECT_TRUE(w.swipe->enableInput);
}

struct DeathWorld : BoyWorld {
    // The screen and its button are the way back from death; the screen stays hidden until the boy
    // dies, so a test can see him show it.
    engine::GameObject* screenObject = world.create("DeathScreen");
    engine::Button* button = nullptr;
    game::DeathScreenUI* screen = nullptr;

    DeathWorld() {
        world.engine().beginActivationBatch();
        button = world.create("Revive", screenObject)->addComponent<engine::Button>();
        screen = screenObject->addComponent<game::DeathScreenUI>();
        // Set inside the activation batch, so that the screen has its button before the batch
        // ends.
        screen->reviveButton = button;
        world.engine().endActivationBatch();
        screenObject->setActive(false);
        level->screen = screen;
        // The boy registers his press action when he starts.
        health->removeCallback(boy);
        engine::destroy(boy);
        addBoy();
        world.step();
    }
};

TEST(BoyDeath, FreezesWaitsForTheRealTimeReviveAndRefillsHearts) {
    DeathWorld w;
    w.health->maxHealth = 350;
    // Exactly the health he has: reaching 0 is enough to die, with no damage to spare.
    w.health->takeDamage(300);
    EXPECT_EQ(w.world.time().timeScale, 0);
    EXPECT_FALSE(w.boy->enabled());
    EXPECT_FALSE(w.swipe->enabled());
    EXPECT_TRUE(w.screenObject->activeSelf());
    EXPECT_EQ(w.boy->totalDeaths, 1);
    EXPECT_NE(w.world.analytics().findDesign("Player:Death:Forest"), nullptr);

    // The time scale is 0 by now, so a wait counted in scaled time would stand still and the
    // button would never open.
    w.world.runFor(3.9);
    EXPECT_FALSE(w.button->click());  // not yet: 4 s of real time while the world is frozen
    w.world.runFor(0.2);
    // Set after the death and before the click, which shows that the place of return is read on
    // revival and not when he dies.
    w.level->checkpoint = engine::Vector3(9, 0, 9);
    EXPECT_TRUE(w.button->click());
    // The button closes with the press, so one death cannot be revived twice.
    EXPECT_FALSE(w.button->interactable());
    w.world.step(3);

    EXPECT_EQ(w.world.time().timeScale, 1);
    EXPECT_TRUE(w.boy->enabled());
    EXPECT_TRUE(w.swipe->enabled());
    EXPECT_FALSE(w.boy->revived);
    EXPECT_EQ(w.object->transform().position(), engine::Vector3(9, 0, 9));
    // Health is filled a heart at a time while it is below the maximum: 100, 200, 300, and once
    // more because 300 is less than 350. The result of 400 therefore goes above maxHealth.
    EXPECT_EQ(w.health->health(), 400);  // four passes for a started fourth heart
    EXPECT_TRUE(w.health->canBeHit());  // revived: it can be hurt, and die, again
}

TEST(BoyDeath, ReviveLeavesControlsOffWhileATokenIsHeld) {
    DeathWorld w;
    // The token is not kept because it is not returned in this test; it has to survive both the
    // death and the revival.
    w.boy->disableMovement(w.press);  // a stun that began before death
    w.health->takeDamage(1000);
    w.world.runFor(4.1);
    ASSERT_TRUE(w.button->click());
    w.world.step(3);
    EXPECT_EQ(w.world.time().timeScale, 1);
    // Revival switches the boy himself back on, but his movement still answers to the tokens.
    EXPECT_TRUE(w.boy->enabled());
    EXPECT_FALSE(w.swipe->enabled());
}

TEST(BoyDeath, WithoutReviveTheBoyStaysFrozen) {
    DeathWorld w;
    w.boy->canBeRevived = false;
    w.health->takeDamage(1000);
    // Longer than the 4 seconds after which a revive would have been possible.
    w.world.runFor(5);
    EXPECT_EQ(w.world.time().timeScale, 0);
    EXPECT_FALSE(w.screenObject->activeSelf());
}

TEST(PlayerStateAggro, CombatModeFollowsTheTokens) {
    BoyWorld w;
    auto* state = w.object->addComponent<game::PlayerState>();
    w.world.step();
    const int32_t a = state->addAggro();
    const int32_t b = state->addAggro();
    // Combat mode is checked after a step each time, once the state has had a frame to take up the
    // change in tokens.
    w.world.step();
    EXPECT_TRUE(state->inCombatMode());
    state->endAggro(a);
    state->endAggro(12345);  // unknown: ignored
    w.world.step();
    EXPECT_TRUE(state->inCombatMode());
    // Neither the returned token nor the unknown one may disturb the token that is left.
    EXPECT_EQ(state->getAggroTokens(), std::vector<int32_t>{b});
    state->endAggro(b);
    w.world.step();
    EXPECT_FALSE(state->inCombatMode());
}

TEST(PlayerStateSword, DisplayFollowsHasSword) {
    BoyWorld w;
    auto* sword = w.world.create("Sword");
    auto* sheathed = w.world.create("Sheathed");
    auto* targeting = w.object->addComponent<game::PlayerTargeting>();  // only switched on and off here
    w.boy->targeting = targeting;
    auto* state = w.object->addComponent<game::PlayerState>();
    state->swordObject = sword;
    state->sheathedSwordObject = sheathed;
    w.world.step();
    EXPECT_FALSE(sheathed->activeSelf());
    // No step is needed from here on: the sword, the targeting and the charge attack follow the
    // call at once.
    state->setHasSword(false);
    EXPECT_FALSE(sword->activeSelf());
    EXPECT_FALSE(targeting->enabled());
    EXPECT_FALSE(w.charge->allowed);
    state->setHasSword(true);
    EXPECT_TRUE(sword->activeSelf());
    EXPECT_TRUE(w.charge->allowed);
}

// A content folder of its own with the two templates the boy copies: an inactive hit effect and
// a headstone turned 45 degrees.
struct BoyTemplates {
    // The process id keeps test programs running side by side out of each other's files. The
    // content sits one level down, which is why the destructor removes the parent of root.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kestrel-boy-" + std::to_string(::getpid())) / "content";
    // Declared before the database that is built on it, so that it is also destroyed after it.
    engine::TypeRegistry types;
    std::unique_ptr<engine::AssetDatabase> database;
    const engine::Template* hit = nullptr;
    const engine::Template* headstone = nullptr;

    BoyTemplates() {
        std::filesystem::create_directories(root / "templates" / "player");
        std::ofstream(root / "templates" / "player" / "hit.json")
            << R"({"name": "Hit", "active": false, "rotation": [0, 90, 0]})";
        std::ofstream(root / "templates" / "player" / "headstone.json")
            << R"({"name": "Headstone", "rotation": [0, 45, 0], "components": [{"type": "Headstone"}]})";
        // A boy whose parts are all missing from the object his fields point at.
        std::ofstream(root / "templates" / "player" / "partless.json")
            << R"({"id": "boy", "name": "Boy", "components": [{"type": "Boy", "fields": {
                   "health": {"ref": "boy"}, "levitating": {"ref": "boy"}, "pickupsProbe": {"ref": "boy"},
                   "movement": {"ref": "boy"}, "pressMovement": {"ref": "boy"}}}]})";
        // Both sets are needed: the boy's own type comes with the player types, while the parts
        // his fields name are partly physics types.
        game::registerPhysicsTypes(types);
        game::registerPlayerTypes(types);
        database = std::make_unique<engine::AssetDatabase>(root, types);
        // The partless template is left for its own test, because loading it is meant to fail. A
        // constructor cannot use ASSERT, so tests check these two pointers themselves.
        hit = database->loadTemplate("player/hit");
        headstone = database->loadTemplate("player/headstone");
    }
    ~BoyTemplates() { std::filesystem::remove_all(root.parent_path()); }
};

// Looks at root objects only and wants the exact name; copies of a template carry "(Clone)" after
// it.
size_t countNamed(const engine::Scene& scene, const std::string& name) {
    size_t count = 0;
    for (const auto& root : scene.roots()) count += root->name() == name ? 1 : 0;
    return count;
}

TEST(BoyDamage, EveryHitWithDamageShowsACopyOfTheHitEffectAtTheBoyUnturned) {
    BoyTemplates content;
    ASSERT_NE(content.hit, nullptr);
    BoyWorld w;
    w.boy->hitEffect = content.hit;
    w.health->takeDamage(0);
    EXPECT_EQ(countNamed(w.world.scene(), "Hit(Clone)"), 0u);  // no damage, no effect
    // Moved away from his start so that the effect's position can only come from where he is now.
    w.object->transform().setPosition({1, 5, -2});
    w.health->takeDamage(10);
    // A second hit in the same frame gets an effect of its own; the first is neither reused nor
    // replaced.
    w.health->takeDamage(10);
    ASSERT_EQ(countNamed(w.world.scene(), "Hit(Clone)"), 2u);
    engine::GameObject* effect = w.world.scene().find("Hit(Clone)");
    ASSERT_NE(effect, nullptr);  // found among active objects: shown
    EXPECT_EQ(effect->transform().position(), engine::Vector3(1, 5, -2));
    // The template itself is turned 90 degrees and inactive, so both the rotation and the
    // visibility are changed on the copy.
    EXPECT_TRUE(engine::Quaternion::approximatelyEqual(effect->transform().rotation(), engine::Quaternion::identity()));
}

TEST(BoyContent, MissingPartsAreNamedAsTheContentNamesThem) {
    BoyTemplates content;
    // The failure is expected here, so it is kept out of the log and read from errors() instead.
    content.database->setLogErrors(false);
    EXPECT_EQ(content.database->loadTemplate("player/partless"), nullptr);
    std::vector<std::string> messages;
    for (const engine::ContentError& error : content.database->errors()) messages.push_back(error.message);
    // The five references in the partless template lead to an object that exists but lacks the
    // wanted component, and each needs a message of its own.
    for (const char* part : {"Damageable", "Levitating", "LayerProbe", "PlayerSwipeMovement", "PlayerDPadMovement"}) {
        const std::string expected = std::string("\"boy\" has no ") + part;
        EXPECT_NE(std::find(messages.begin(), messages.end(), expected), messages.end()) << expected;
    }
    // A "::" would mean that a C++ type name such as game::Damageable had slipped into a message
    // meant for people who write content.
    for (const std::string& message : messages) EXPECT_EQ(message.find("::"), std::string::npos) << message;
}

TEST(BoyDeath, TheHeadstoneStandsOneUnitBelowTheBoyWithItsTemplatesRotation) {
    BoyTemplates content;
    ASSERT_NE(content.headstone, nullptr);
    DeathWorld w;
    w.boy->headstoneTemplate = content.headstone;
    w.object->transform().setPosition({4, 3, 7});
    w.health->takeDamage(1000);
    // Read straight after the blow, without a step: the headstone is placed during the death
    // itself.
    engine::GameObject* stone = w.boy->headstoneObject.get();
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->name(), "Headstone(Clone)");
    EXPECT_NE(stone->getComponent<game::Headstone>(), nullptr);
    EXPECT_EQ(stone->transform().position(), engine::Vector3(4, 2, 7));
    // Unlike the hit effect, the headstone keeps the 45 degrees of its template.
    EXPECT_TRUE(engine::Quaternion::approximatelyEqual(stone->transform().rotation(), engine::Quaternion::euler(0, 45, 0)));
}

TEST(BoyDeath, ASecondDeathDestroysTheFirstHeadstone) {
    BoyTemplates content;
    DeathWorld w;
    w.boy->headstoneTemplate = content.headstone;
    w.health->takeDamage(1000);
    // A Ref and not a plain pointer, because it turns false once its object is destroyed, which is
    // what the test asks of it after the second death.
    const engine::Ref<engine::GameObject> first = w.boy->headstoneObject;
    ASSERT_TRUE(first);
    // He has to be brought back fully before he can die again: the wait of 4 seconds, the click
    // and the frames that finish the revival.
    w.world.runFor(4.1);
    ASSERT_TRUE(w.button->click());
    w.world.step(3);
    w.object->transform().setPosition({-3, 6, 0});
    w.health->takeDamage(1000);
    EXPECT_FALSE(first);
    ASSERT_TRUE(w.boy->headstoneObject);
    EXPECT_NE(w.boy->headstoneObject.get(), first.get());
    EXPECT_EQ(w.boy->headstoneObject->transform().position(), engine::Vector3(-3, 5, 0));
    // Gives the scene a frame to let go of the destroyed headstone before its roots are counted.
    w.world.step();
    EXPECT_EQ(countNamed(w.world.scene(), "Headstone(Clone)"), 1u);
}

// A pickup object under its own root, as the inventory work builds them.
struct FakePickup : engine::Component, game::PlayerPickup {
    // The fields are the answers the overrides give, so a test sets them directly; pickedUp counts
    // how often the boy took the pickup.
    bool on = true;
    const game::PickupType* kind = nullptr;
    int amount = 0;
    int pickedUp = 0;
    const game::Weapon* weapon = nullptr;
    bool pickupEnabled() const override { return on; }
    const game::PickupType* pickupType() const override { return kind; }
    int count() const override { return amount; }
    void onPickUp() override { ++pickedUp; }
    const game::Weapon* blueprintWeapon() const override { return weapon; }
    // A pickup without a parent has no root and answers null.
    engine::GameObject* pickupRoot() override { return gameObject().transform().parent() ? &gameObject().transform().parent()->gameObject() : nullptr; }
};

struct Collector : game::PlayerInventory {
    struct Call {
        const game::ResourceType* resource;
        int amount;
        bool animated;
        engine::Vector3 at;
    };
    // Records what the boy hands over, in order. The remaining overrides do nothing, and the count
    // of owned resources is always 0.
    std::vector<Call> calls;
    void didCollectResources(const game::ResourceType* r, int n, bool animated, const engine::Vector3& at) override {
        calls.push_back({r, n, animated, at});
    }
    int countCollectedResources(const game::ResourceType*) const override { return 0; }
    void removeResource(const game::ResourceType*, int) override {}
};

struct PickupWorld : BoyWorld {
    game::PickupType heart;
    engine::GameObject* root = world.create("Pickup Root");
    FakePickup* pickup = world.create("Pickup", root)->addComponent<FakePickup>();
    // Turns false when the root is destroyed, which lets a test ask about it without touching the
    // plain pointer.
    engine::Ref<engine::GameObject> rootRef = root;

    PickupWorld() {
        root->transform().setPosition({2, 0, 3});
        // Relative to the root at (2, 0, 3), so the pickup itself is at (2, 1, 3) in the world.
        pickup->transform().setLocalPosition({0, 1, 0});
    }
};

TEST(BoyPickups, AHeartRestoresOneHeartAndTheRootGoes) {
    PickupWorld w;
    // The boy knows a heart by the identity of its type, so the same object must be set here and
    // as the pickup's kind.
    w.boy->heartPickup = &w.heart;
    auto* particles = w.world.create("Sparkle")->addComponent<engine::ParticleSystem>();
    w.boy->pickupParticles = particles;
    // One and a half hearts; the pickup adds 100, giving 250, which the bar shows as two whole
    // hearts.
    w.health->setHealth(150);
    w.pickup->kind = &w.heart;
    w.boy->onEnterPickup(*w.pickup);
    EXPECT_EQ(w.pickup->pickedUp, 1);
    EXPECT_EQ(w.health->health(), 250);
    EXPECT_EQ(w.level->bar.filled, 2);
    EXPECT_EQ(particles->transform().position(), engine::Vector3(2, 1, 3));  // the pickup, not its root
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_FALSE(w.rootRef);
}

TEST(BoyPickups, ASwitchedOffPickupIsIgnored) {
    PickupWorld w;
    w.boy->heartPickup = &w.heart;
    w.health->setHealth(100);
    w.pickup->kind = &w.heart;
    // Everything else matches the heart test above, so this switch alone explains why neither the
    // health nor the root changes.
    w.pickup->on = false;
    w.boy->onEnterPickup(*w.pickup);
    EXPECT_EQ(w.pickup->pickedUp, 0);
    EXPECT_EQ(w.health->health(), 100);
    EXPECT_TRUE(w.rootRef);
}

TEST(BoyPickups, AResourcePickupCountsAtLeastOneAtTheBoy) {
    // A pickup with a count of 0 still gives one piece, while 7 stays 7.
    for (int count : {0, 7}) {
        PickupWorld w;
        Collector inventory;
        w.level->inventoryController = &inventory;
        game::ResourceType coin;
        game::PickupType coinPickup;
        coinPickup.hasResource = &coin;
        w.pickup->kind = &coinPickup;
        w.pickup->amount = count;
        w.boy->onEnterPickup(*w.pickup);
        ASSERT_EQ(inventory.calls.size(), 1u) << count;
        EXPECT_EQ(inventory.calls[0].resource, &coin);
        EXPECT_EQ(inventory.calls[0].amount, std::max(count, 1));
        EXPECT_TRUE(inventory.calls[0].animated);
        // The place reported is the boy's own position and not the pickup's at (2, 1, 3).
        EXPECT_EQ(inventory.calls[0].at, engine::Vector3(0, 5, 0));
        EXPECT_FALSE(w.rootRef);
    }
}

TEST(BoyPickups, AWeaponBlueprintUnlocksItsWeapon) {
    const auto folder = std::filesystem::temp_directory_path() / ("kestrel-blueprint-" + std::to_string(::getpid()));
    // The save data is shared by the whole process, so whatever an earlier test left is dropped
    // before the state is made, and dropped again at the end.
    game::GameState::dropCurrentSaveData();
    {
        game::Weapon axe;
        axe.id = "axe";
        game::GameState state;
        state.weapons = {&axe};
        PickupWorld w;
        game::GameState::setDataFolder(folder);  // over the world's wiring, which has no save folder
        game::PickupType blueprint;
        w.boy->weaponBlueprint = &blueprint;
        w.boy->gameState = &state;
        w.pickup->kind = &blueprint;
        w.pickup->weapon = &axe;
        // Makes sure the axe starts locked, without which the check after the pickup would prove
        // nothing.
        ASSERT_FALSE(state.player().isWeaponUnlocked(axe));
        w.boy->onEnterPickup(*w.pickup);
        EXPECT_TRUE(state.player().isWeaponUnlocked(axe));
        EXPECT_FALSE(w.rootRef);
    }
    // Runs after the inner scope has ended the world and the state. The folder is removed last,
    // once nothing is set to save into it.
    game::GameState::dropCurrentSaveData();
    game::GameState::setDataFolder(std::nullopt);
    std::filesystem::remove_all(folder);
}

}  // namespace
