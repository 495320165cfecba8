// The force field: its life cycle and timing, the values of each power level, the damage it deals
// while it stands, the shield it lends the boy, the power indicators and the development switch.
#include "game/world/force_field.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/type_registry.h"
#include "engine/core/layers.h"
#include "engine/physics/physics_types.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/audio/audio_effect.h"
#include "game/audio/sound_effect.h"
#include "game/audio/audio_types.h"
#include "game/foundation/foundation_types.h"
#include "game/foundation/scale_animation.h"
#include "game/foundation/shaky_animation.h"
#include "game/physics/damage_on_touch.h"
#include "game/physics/damageable.h"
#include "game/physics/layer_probe.h"
#include "game/physics/physics_types.h"
#include "game/player/boy.h"
#include "game/player/player_targeting.h"
#include "game/player/player_tap_to_attack.h"
#include "game/player/player_three_step_attack.h"
#include "game/player/player_types.h"
#include "game/player/super_power.h"
#include "game/world/world_types.h"
#include "tests/support/test_world.h"

using game::ForceField;
using State = game::ForceField::forceFieldState;

namespace {

// The field's probe looks for this layer and enemy() puts its objects on it; if the two differed,
// the field would touch nobody.
constexpr int kEnemyLayer = 9;

// Sounds are written down instead of played.
class SoundLog : public game::AudioEffect {
public:
    // Holds addresses, so a test compares them with &activate and &disappear; the sounds
    // themselves can stay empty.
    std::vector<const game::SoundEffect*> played;
    // The field puts its sound into the inherited member before it calls play, so that member
    // tells which one was asked for. The base is not called.
    void play() override { played.push_back(sound); }
};

// Both a component, so that it lives on the enemy, and a callback, which hears nothing until
// enemy() registers it.
class DamageLog : public engine::Component, public game::Damageable::Callback {
public:
    std::vector<float> taken;
    void onDamage(game::Damageable&, float amount, const game::Pushback&, std::span<const game::Damageable::Effect>) override {
        taken.push_back(amount);
    }
    void onDeath(game::Damageable&) override {}
};

// The boy with his super power and its force field: a sphere of radius 0.5 at scale 1, a shake of
// one second, three power indicators around him and the charge warning.
struct FieldWorld {
    // Members are initialised in the order written, so the world has to come before the objects
    // created from it.
    testing_support::TestWorld world{testing_support::TestWorld::withPhysics};
    game::SoundEffect activate;
    game::SoundEffect disappear;
    engine::GameObject* boyObject = world.create("Boy");
    game::Boy* boy = boyObject->addComponent<game::Boy>();
    game::Damageable* boyHealth = boyObject->addComponent<game::Damageable>();
    game::SuperPower* power = nullptr;
    ForceField* field = nullptr;
    engine::GameObject* sphere = nullptr;
    game::DamageOnTouch* touch = nullptr;
    game::ShakyAnimation* shake = nullptr;
    SoundLog* sounds = nullptr;
    std::vector<game::ScaleAnimation*> indicators;
    game::ScaleAnimation* warning = nullptr;

    FieldWorld() {
        boyHealth->maxHealth = 300;
        boyHealth->setHealth(300);
        sphere = world.create("Force Field", boyObject);
        auto* collider = sphere->addComponent<engine::SphereCollider>();
        collider->setRadius(0.5f);
        collider->setTrigger(true);
        auto* probe = sphere->addComponent<game::LayerProbe>();
        // The mask wants a bit, not a layer number: layer 9 is the tenth bit.
        probe->layerMask = engine::Layers::bit(kEnemyLayer);
        touch = sphere->addComponent<game::DamageOnTouch>();
        shake = sphere->addComponent<game::ShakyAnimation>();
        // The shake is part of the field's stay. At level 1 the stay is 4 s, so a shake of 1 s
        // leaves 3 s of standing still.
        shake->duration = 1;
        // The sphere starts switched off, as the field itself turns it on when it starts to grow
        // and off when it is gone.
        sphere->setActive(false);

        sounds = boyObject->addComponent<SoundLog>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* indicator = world.create("Indicator " + std::to_string(i), boyObject);
            indicators.push_back(indicator->addComponent<game::ScaleAnimation>());
            indicator->setActive(false);
        }
        warning = world.create("Warning", boyObject)->addComponent<game::ScaleAnimation>();

        power = boyObject->addComponent<game::SuperPower>();
        field = boyObject->addComponent<ForceField>();
        // The two components point at each other: the power starts the field, and the field tells
        // the power when the shield is up.
        power->boy = boy;
        power->forceField = field;
        field->superPower = power;
        field->forceFieldObject = sphere;
        field->damageOnTouch = touch;
        field->shakyAnimation = shake;
        field->shieldSoundPlayer = sounds;
        field->shieldActivateSound = &activate;
        field->shieldDisappearSound = &disappear;
        field->depleteChargeWarningAnimation = warning;
        for (game::ScaleAnimation* indicator : indicators) field->forceFieldIndicators.emplace_back(indicator);
        // Stepping comes last, so that the components run their first frame with the references in
        // place.
        world.step();
    }

    // One axis is enough here, as the tests compare the sphere's scale as a single number.
    float scale() const { return sphere->transform().localScale().x; }
    // Makes an enemy for the field to touch. It is kinematic and without gravity, so it stays
    // where it is put, and its health is far above the damage dealt, so it does not die during a
    // test. The log comes back through the pointer, which must not be null.
    game::Damageable* enemy(const engine::Vector3& position, DamageLog** log) {
        engine::GameObject* object = world.create("Enemy");
        object->setLayer(kEnemyLayer);
        object->transform().setPosition(position);
        object->addComponent<engine::SphereCollider>()->setRadius(0.3f);
        auto* body = object->addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        body->setKinematic(true);
        auto* damageable = object->addComponent<game::Damageable>();
        damageable->maxHealth = 100000;
        damageable->setHealth(100000);
        *log = object->addComponent<DamageLog>();
        // Adding the log to the object is not enough; it hears of damage through this
        // registration.
        damageable->registerCallback(*log);
        return damageable;
    }
};

TEST(ForceField, EachPowerLevelHasItsSizeDamageAndStay) {
    struct Case {
        int level;
        float scale;
        float damage;
        float stayDamage;
        float stay;  // full size to the start of shrinking
    };
    // The values rise evenly with the level: scale is level + 1, damage 50 + 25 * level, stay
    // damage a fifth of the damage, and stay 2 + 2 * level. Level 2 thus gives 3, 100, 20 and 6.
    const Case cases[] = {{1, 2, 75, 15, 4}, {2, 3, 100, 20, 6}, {3, 4, 125, 25, 8}};
    for (const Case& c : cases) {
        // A new world for each level, because a standing field ignores a second start.
        FieldWorld w;
        w.field->startGrowing(c.level);
        EXPECT_EQ(w.touch->damage, c.damage);
        EXPECT_EQ(w.touch->stayDamage, c.stayDamage);
        // Growing takes 0.5 s, so after 0.55 s the field has just reached full size.
        w.world.runFor(0.55);
        ASSERT_EQ(w.field->state, State::enabled) << "level " << c.level;
        EXPECT_EQ(w.scale(), c.scale);
        // The enabled state ends where the shake begins, so the shake's second is added back: at
        // level 1, 3 + 1 = 4.
        EXPECT_NEAR(w.field->stateEndTime - w.field->stateStartTime + w.shake->duration, c.stay, 1e-5);
    }
}

TEST(ForceField, ItGrowsStandsShakesAndShrinksAway) {
    FieldWorld w;
    // At level 1 the field grows for 0.5 s, stands for 3 s, shakes for 1 s and shrinks for 0.5 s,
    // 5 s in all. The checks below lie a little before or after these borders, so that a few
    // frames' difference does not matter.
    w.field->startGrowing(1);
    EXPECT_TRUE(w.sphere->activeSelf());
    EXPECT_TRUE(w.power->isActivated);
    EXPECT_EQ(w.sounds->played, (std::vector<const game::SoundEffect*>{&w.activate}));
    w.world.runFor(0.25);
    EXPECT_NEAR(w.scale(), 1.5f, 0.05f);  // halfway from 1 to 2
    w.world.runFor(0.3);
    EXPECT_EQ(w.field->state, State::enabled);
    // Now at 3.45 s, just before the standing ends at 3.5 s; the next run goes to 3.65 s, into the
    // shake.
    w.world.runFor(2.9);
    EXPECT_EQ(w.field->state, State::enabled);  // stands still for 3 s
    w.world.runFor(0.2);
    EXPECT_EQ(w.field->state, State::shaking);
    EXPECT_TRUE(w.shake->isAnimating());
    // Now at 4.45 s, just before the shake ends at 4.5 s; the next run goes to 4.65 s, into the
    // shrinking.
    w.world.runFor(0.8);
    EXPECT_EQ(w.field->state, State::shaking);  // for the shake's 1 s
    w.world.runFor(0.2);
    EXPECT_EQ(w.field->state, State::shrinking);
    EXPECT_EQ(w.sounds->played.back(), &w.disappear);
    w.world.runFor(0.25);
    EXPECT_LT(w.scale(), 1.2f);
    // The shield holds while the field shrinks and is dropped when the field is disabled, not when
    // it starts to go.
    EXPECT_TRUE(w.power->isActivated);
    w.world.runFor(0.3);
    EXPECT_EQ(w.field->state, State::disabled);
    EXPECT_FALSE(w.sphere->activeSelf());
    EXPECT_FALSE(w.power->isActivated);
}

TEST(ForceField, ActivatingWhileAFieldStandsDoesNothing) {
    FieldWorld w;
    w.field->startGrowing(1);
    w.world.runFor(1);
    const double began = w.field->stateStartTime;
    // The second start must leave no trace: the level, the start time, the damage and the number
    // of sounds stay as the first one set them.
    w.field->startGrowing(3);
    EXPECT_EQ(w.field->powerLevel, 1);
    EXPECT_EQ(w.field->stateStartTime, began);
    EXPECT_EQ(w.sounds->played.size(), 1u);
    EXPECT_EQ(w.touch->damage, 75);
}

TEST(ForceField, WithASinglePowerLevelTheFieldTakesTheMaximum) {
    FieldWorld w;
    // The values are spread between a least and a greatest by level. With one level there is no
    // spread, and (1 - 1) / (1 - 1) would be NaN, so the greatest values are taken: scale 4,
    // damage 125 and stay damage 25.
    w.power->maxPowerLevel = 1;
    w.field->startGrowing(1);
    EXPECT_EQ(w.touch->damage, 125);
    EXPECT_EQ(w.touch->stayDamage, 25);
    w.world.runFor(0.55);
    EXPECT_EQ(w.scale(), 4);
    // A NaN end time would compare false with the clock for ever, and the field would stay up.
    EXPECT_FALSE(std::isnan(w.field->stateEndTime));
}

TEST(ForceField, SwitchedOffMidwayItDropsTheShield) {
    FieldWorld w;
    w.field->startGrowing(2);
    w.world.runFor(1);
    // No step follows, so the field has to clean up within this call. Otherwise the boy would keep
    // a shield that no update could end.
    w.field->setEnabled(false);
    EXPECT_EQ(w.field->state, State::disabled);
    EXPECT_FALSE(w.sphere->activeSelf());
    EXPECT_FALSE(w.power->isActivated);
}

TEST(ForceField, IndicatorsShowTheChargedLevelsAndTheSecondMakesRoomForTheThird) {
    FieldWorld w;
    // The argument is the number of charged levels, so 2 shows the indicators at 0 and 1.
    w.field->updatePowerIndicators(2);
    EXPECT_TRUE(w.indicators[0]->gameObject().activeSelf());
    EXPECT_TRUE(w.indicators[1]->gameObject().activeSelf());
    EXPECT_FALSE(w.indicators[2]->gameObject().activeSelf());
    EXPECT_EQ(w.indicators[1]->transform().localPosition(), ForceField::kSecondIndicatorAtLevel2);
    w.field->updatePowerIndicators(3);
    EXPECT_TRUE(w.indicators[2]->gameObject().activeSelf());
    EXPECT_EQ(w.indicators[1]->transform().localPosition(), ForceField::kSecondIndicatorOtherwise);
    // Falling from 3 to 1 plays the second and third backwards to shrink them, while the first
    // still counts and is left alone.
    w.field->updatePowerIndicators(1);
    EXPECT_TRUE(w.indicators[1]->isAnimating());  // shrinking away backwards
    EXPECT_TRUE(w.indicators[1]->isPlayingBack());
    EXPECT_TRUE(w.indicators[2]->isPlayingBack());
    EXPECT_FALSE(w.indicators[0]->isAnimating());

    w.field->forceFieldIndicators.resize(1);  // a short list is not read past its end
    // The level may be above the number of indicators, so the loop has to be bounded by the list
    // as well.
    w.field->updatePowerIndicators(2);
    EXPECT_TRUE(w.indicators[0]->gameObject().activeSelf());
}

TEST(ForceField, TheWarningTakesTheSuperPowersDurationAndStartsAndEnds) {
    FieldWorld w;
    // The test sets no duration, so the 5 s come from the super power and were copied over by the
    // time the first step ended.
    EXPECT_EQ(w.warning->duration, 5);
    w.field->startDepleteChargeWarning();
    EXPECT_TRUE(w.warning->isAnimating());
    w.field->stopDepleteChargeWarning();
    EXPECT_FALSE(w.warning->isAnimating());
}

TEST(ForceField, TheRaisedFieldHurtsEnemiesItTouchesAndShieldsTheBoy) {
    FieldWorld w;
    DamageLog* log = nullptr;
    // The enemy's near side is at 1 - 0.3 = 0.7. The sphere reaches 0.5 * scale, so it touches at
    // scale 1.4, about 0.2 s into growing from 1 to 2.
    w.enemy({1, 0, 0}, &log);  // reached once the sphere has grown a little
    w.world.step(3);
    w.power->setCharge(4000);  // level 1
    // Goes through the super power, not straight to the field, so the level is worked out from the
    // charge and the charge is used up.
    w.power->startActivating();
    EXPECT_EQ(w.power->charge, 0);
    w.world.runFor(0.6);
    // After 0.6 s there is exactly one entry, the 75 for the first touch; the smaller stay damage
    // has not come yet.
    EXPECT_EQ(log->taken, (std::vector<float>{75}));
    // takeDamage answers whether the damage was taken. While the shield is up it says false and
    // the health stays as it was.
    EXPECT_FALSE(w.boyHealth->takeDamage(50));
    EXPECT_EQ(w.boyHealth->health(), 300);
    // This makes 5.6 s since the start, past the 5 s that a level 1 field lasts, so the same blow
    // now counts: 300 - 50 = 250.
    w.world.runFor(5);  // gone
    EXPECT_FALSE(w.power->isActivated);
    EXPECT_TRUE(w.boyHealth->takeDamage(50));
    EXPECT_EQ(w.boyHealth->health(), 250);
}

TEST(ForceField, TheDevelopmentSwitchShowsTheFieldAtFullSizeWithHeavyDamage) {
    FieldWorld w;
    // No time runs in this test: the switch sets size and damage directly, without the growing.
    // Switching off also puts the scale back to 0.
    w.field->developerCheatActive(true);
    EXPECT_TRUE(w.sphere->activeSelf());
    EXPECT_EQ(w.scale(), 4);
    EXPECT_EQ(w.touch->damage, ForceField::kCheatDamage);
    w.field->developerCheatActive(false);
    EXPECT_FALSE(w.sphere->activeSelf());
    EXPECT_EQ(w.scale(), 0);
}


// The sword's parts and the shield as a level writes them: every reference across the player and
// world modules (the super power's field, the field's super power) is wired by loading.
struct ShieldedBoyTemplate {
    // The process id keeps test programs that run at the same time out of each other's files.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kestrel-shield-" + std::to_string(::getpid())) / "content";
    // Declared before the database, which is built with it, and so destroyed after it.
    engine::TypeRegistry types;
    std::unique_ptr<engine::AssetDatabase> database;
    const engine::Template* boy = nullptr;

    ShieldedBoyTemplate() {
        std::filesystem::create_directories(root / "templates" / "player");
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before it is loaded. A "ref" names the "id" of a component or object in the
        // same file; it may point forward, as the boy's does to "attack", or into a child, as
        // "range" does.
        std::ofstream(root / "templates" / "player" / "boy.json") << R"({
  "name": "Boy",
  "components": [
    {"type": "Boy", "id": "boy", "fields": {"attack": {"ref": "attack"}, "targeting": {"ref": "targeting"},
                                            "tapAttack": {"ref": "tap"}}},
    {"type": "Damageable", "id": "health"},
    {"type": "PlayerTargeting", "id": "targeting",
     "fields": {"boy": {"ref": "boy"}, "targetingRange": {"ref": "range"}, "maxDistance": 5}},
    {"type": "PlayerThreeStepAttack", "id": "attack",
     "fields": {"boy": {"ref": "boy"}, "minAttackDamage": 80, "maxAttackDamage": 120, "angleCombo3": 35}},
    {"type": "SuperPower", "id": "power",
     "fields": {"boy": {"ref": "boy"}, "health": {"ref": "health"}, "forceField": {"ref": "field"},
                "maxPowerLevel": 4, "currentSuperPowerType": "ForceField"}},
    {"type": "ForceField", "id": "field",
     "fields": {"superPower": {"ref": "power"}, "forceFieldObject": {"ref": "sphere"},
                "damageOnTouch": {"ref": "touch"}, "forceFieldIndicators": [{"ref": "indicator"}], "minScale": 2.5}},
    {"type": "PlayerTapToAttack", "id": "tap", "fields": {"superPower": {"ref": "power"}, "tapMaxTime": 0.4}}
  ],
  "children": [
    {"name": "Range", "components": [{"type": "BoxProbe", "id": "range", "fields": {"size": [10, 4, 10]}}]},
    {"id": "sphere", "name": "Force Field", "active": false, "components": [{"type": "DamageOnTouch", "id": "touch"}]},
    {"name": "Indicator", "active": false, "components": [{"type": "ScaleAnimation", "id": "indicator"}]}
  ]
})";
        // The types have to be registered before the template is loaded, as the file names its
        // components by type.
        engine::registerPhysicsEngineTypes(types);
        game::registerFoundationTypes(types);
        game::registerAudioTypes(types);
        game::registerPhysicsTypes(types);
        game::registerPlayerTypes(types);
        game::registerWorldTypes(types);
        database = std::make_unique<engine::AssetDatabase>(root, types);
        boy = database->loadTemplate("player/boy");
    }
    // Removes the folder above "content" too, so that nothing of this process is left behind.
    ~ShieldedBoyTemplate() { std::filesystem::remove_all(root.parent_path()); }
};

TEST(ForceField, TheSwordAndTheShieldLoadFromContentWiredToEachOther) {
    // Declared before the world and so destroyed after it: the template outlives the objects made
    // from it.
    ShieldedBoyTemplate content;
    ASSERT_NE(content.boy, nullptr);
    testing_support::TestWorld world;
    engine::GameObject* boyObject = engine::instantiate(*content.boy, world.scene());
    ASSERT_NE(boyObject, nullptr);
    world.step();
    auto* power = boyObject->getComponent<game::SuperPower>();
    auto* field = boyObject->getComponent<ForceField>();
    auto* attack = boyObject->getComponent<game::PlayerThreeStepAttack>();
    auto* targeting = boyObject->getComponent<game::PlayerTargeting>();
    auto* tap = boyObject->getComponent<game::PlayerTapToAttack>();
    // Stops here if a component is missing, as the lines below use the five pointers without
    // checking.
    ASSERT_TRUE(power && field && attack && targeting && tap);
    // The super power knows the field by its base type SuperPowerField, so the field is cast to
    // that before the pointers are compared.
    EXPECT_EQ(power->forceField.get(), static_cast<game::SuperPowerField*>(field));
    EXPECT_EQ(field->superPower.get(), power);
    EXPECT_EQ(power->maxPowerLevel, 4);
    EXPECT_EQ(attack->minAttackDamage, 80);
    EXPECT_EQ(attack->angleCombo3, 35);
    EXPECT_EQ(targeting->maxDistance, 5);
    EXPECT_EQ(tap->tapMaxTime, 0.4f);
    EXPECT_EQ(tap->superPower.get(), power);
    ASSERT_EQ(field->forceFieldIndicators.size(), 1u);

    // Wired so, a charge the sword deals becomes a shield.
    attack->comboState = 1;
    // The damage goes in as the sword would report it, and the power both stores the charge and
    // lights the indicator. The list has one indicator for level 2, so the short list matters here
    // as well.
    power->onEnemyDamaged(5000);  // level 2 of 4
    EXPECT_TRUE(field->forceFieldIndicators[0]->gameObject().activeSelf());
    power->startActivating();
    // No time has passed since the start, so the field is still growing, yet the shield already
    // holds at the end of the test.
    EXPECT_EQ(field->state, State::growing);
    EXPECT_EQ(field->powerLevel, 2);
    EXPECT_TRUE(field->forceFieldObject->activeSelf());
    EXPECT_FALSE(boyObject->getComponent<game::Damageable>()->takeDamage(10));  // shielded
}

}  // namespace
