// AmbienceController: one ambient loop at a time, cross-faded.
#include "game/audio/ambience_controller.h"

#include "tests/game/audio/audio_fixture.h"

using game::AmbienceController;
using game::SoundEffect;
using Ambience = game::AmbienceController::Ambience;

namespace audio_test {
namespace {

// Drives an AmbienceController over three looping tracks and watches each effect's volume
// multiplier, along with the clips the null audio device was told to play. The members are
// initialised in the order they are declared, so the tracks must stay above the controller that
// points at them. The controller is given its tracks before the first world step.
class AmbienceControllerTest : public AudioFixture {
protected:
    Track loop(const std::string& name) {
        // Object, sound and clip share one name, so the played clips can be checked by track name.
        return track(name, &sound(SoundEffect::Type::ambience, clip(name, 6), true));
    }
    float level(const Track& t) const { return t.effect->volumeMultiplier; }

    Track forest = loop("forest");
    Track rain = loop("rain");
    Track wind = loop("wind");
    AmbienceController* controller = [this] {
        auto* made = world.create("Ambience")->addComponent<AmbienceController>();
        made->forestAmbience = forest.effect;
        made->rainAmbience = rain.effect;
        made->windAmbience = wind.effect;
        made->playOnStart = true;
        return made;
    }();
};

TEST_F(AmbienceControllerTest, StartsAllSilentAndFadesTheCurrentOneIn) {
    world.step();
    // The limit is small but not zero, since the current track may already have faded in by one
    // frame.
    for (const Track* t : {&forest, &rain, &wind}) EXPECT_LT(level(*t), 0.05f) << t->object->name();
    EXPECT_TRUE(forest.effect->isPlaying());
    EXPECT_FALSE(rain.effect->isPlaying());
    EXPECT_EQ(controller->currentAmbienceAudio, forest.effect);
    world.runFor(1.05);
    EXPECT_FLOAT_EQ(level(forest), 1.0f);
    EXPECT_FLOAT_EQ(level(wind), 0.0f);
}

TEST_F(AmbienceControllerTest, SwitchesCrossFadeAndSkipTheCurrentOne) {
    // Lets the opening fade finish, so any animation seen below would come from a switch.
    world.runFor(1.1);
    world.audio().clearEvents();
    controller->switchAmbience(Ambience::Forest, 3);
    // 17 is not a known ambience and must be ignored just like a switch to the current one.
    controller->switchAmbience(static_cast<Ambience>(17), 3);
    EXPECT_FALSE(forest.fade->isAnimating());
    EXPECT_EQ(controller->currentAmbience, Ambience::Forest);

    controller->switchAmbience(Ambience::Rain, 2);
    EXPECT_EQ(controller->currentAmbience, Ambience::Rain);
    EXPECT_EQ(controller->currentAmbienceAudio, rain.effect);
    world.runFor(1.0);
    // Halfway through the two seconds, one track has fallen from 1 to 0.5 and the other has risen
    // from 0 to 0.5.
    EXPECT_NEAR(level(forest), 0.5f, 0.02f);
    EXPECT_NEAR(level(rain), 0.5f, 0.02f);
    world.runFor(1.05);
    EXPECT_FLOAT_EQ(level(forest), 0.0f);
    EXPECT_FLOAT_EQ(level(rain), 1.0f);
    // The events were cleared after the start, so this also shows that the forest loop was not
    // started again.
    EXPECT_EQ(playedClips(), (std::vector<std::string>{"rain"}));

    // An ambience the level does not set: logged, nothing changes.
    controller->switchAmbience(Ambience::Cave, 1);
    EXPECT_TRUE(world.log().containsPrefix("'caveAmbience' is not set"));
    EXPECT_EQ(controller->currentAmbience, Ambience::Rain);
}

}  // namespace
}  // namespace audio_test
