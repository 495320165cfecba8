// RendererWithSound: the sound follows whether its object is in view.
#include "game/audio/renderer_with_sound.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/screen.h"
#include "tests/game/audio/audio_fixture.h"

using namespace engine;
using game::RendererWithSound;

namespace audio_test {
namespace {

// Moves a cube in and out of a camera's view and checks how the volume multiplier of a separate
// sound follows. In the first frame the multiplier is set at once to 1 or 0; after that a change
// of visibility goes through the sound's fade. The fixture starts it at 0.5, a value neither state
// produces, so a sound that was never touched can be told from one that was set. The last two
// tests take away the fade, the renderer or the effect and check what is logged and what stays as
// it was.
const Vector3 kInView{0, 0, 10};
const Vector3 kOutOfView{0, 0, -10};

// A camera at the origin looking along +z, and a waterfall (a cube) whose roar is a track of its own.
class RendererWithSoundTest : public AudioFixture {
protected:
    RendererWithSoundTest() {
        // The screen size is static, so a size left by another test could change the camera's
        // aspect and with it what is in view.
        Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        world.create("Camera")->addComponent<Camera>();
    }

    // Each call overwrites `roar` and `object`. A test that calls it in a loop must destroy both
    // objects first, or the old pair stays in the world with nothing pointing to it.
    RendererWithSound* waterfall(const Vector3& place, bool withFade = true, bool withRenderer = true) {
        roar = track("Roar", &loop, {}, withFade);
        roar.effect->volumeMultiplier = 0.5f;
        object = world.create("Waterfall");
        object->transform().setPosition(place);
        if (withRenderer) {
            object->addComponent<MeshFilter>()->setSharedMesh(std::make_shared<Mesh>(PrimitiveMesh::cube()));
            object->addComponent<MeshRenderer>();
        }
        auto* made = object->addComponent<RendererWithSound>();
        made->audioEffect = roar.effect;
        return made;
    }
    float multiplier() const { return roar.effect->volumeMultiplier; }

    game::SoundEffect& loop = sound(game::SoundEffect::Type::ambience, clip("roar", 4), true);
    Track roar;
    GameObject* object = nullptr;
};

TEST_F(RendererWithSoundTest, StartsLoudInViewAndSilentOutOfView) {
    struct Case {
        Vector3 place;
        float multiplier;
    };
    for (const Case& c : {Case{kInView, 1.0f}, Case{kOutOfView, 0.0f}}) {
        RendererWithSound* follower = waterfall(c.place);
        world.step();
        // Compared exactly: after a single frame a fade would still be somewhere between 0.5 and
        // its goal.
        EXPECT_EQ(multiplier(), c.multiplier);
        EXPECT_EQ(follower->isVisible(), c.multiplier == 1.0f);
        world.step(30);
        EXPECT_EQ(multiplier(), c.multiplier);  // nothing changed, nothing fades
        destroy(object);
        destroy(roar.object);
        world.step();
    }
}

// The fade's authored duration is 0.3 s.
TEST_F(RendererWithSoundTest, FadesOutWhenItLeavesTheViewAndInWhenItComesBack) {
    waterfall(kInView);
    world.step();
    object->transform().setPosition(kOutOfView);
    // A third of the way through the 0.3 s fade, so the level must lie strictly between the ends.
    // The next 0.3 s bring the total to 0.4 s, past the end.
    world.step(6);  // 0.1 s
    EXPECT_LT(multiplier(), 1.0f);
    EXPECT_GT(multiplier(), 0.0f);
    world.runFor(0.3);
    EXPECT_EQ(multiplier(), 0.0f);

    object->transform().setPosition(kInView);
    world.step(6);
    EXPECT_GT(multiplier(), 0.0f);
    EXPECT_LT(multiplier(), 1.0f);
    world.runFor(0.3);
    EXPECT_EQ(multiplier(), 1.0f);

    // Switching the renderer off takes it out of view just the same.
    object->getComponent<MeshRenderer>()->setEnabled(false);
    world.runFor(0.4);
    EXPECT_EQ(multiplier(), 0.0f);
}

TEST_F(RendererWithSoundTest, WithoutAFadeTheChangeIsReportedAndTheVolumeStays) {
    waterfall(kInView, false);
    // The first frame needs no fade: it sets the multiplier from 0.5 to 1 directly. Only the later
    // change asks for one.
    world.step();
    object->transform().setPosition(kOutOfView);
    world.step(30);
    EXPECT_EQ(multiplier(), 1.0f);
    // One message in 30 frames out of view: the change is handled once and not tried again each
    // frame.
    EXPECT_EQ(world.log().count("Audio `Roar` doesn't have a fade effect attached"), 1u);
}

TEST_F(RendererWithSoundTest, WithoutARendererOrAnEffectItSaysSoOnceAndStops) {
    struct Case {
        bool renderer, effect;
        const char* message;
    };
    const Case cases[] = {
        {false, true, "Exception in start of 'Waterfall': RendererWithSound needs a renderer on its object"},
        {true, false, "Exception in start of 'Waterfall': 'audioEffect' is not set"},
    };
    for (const Case& c : cases) {
        world.log().clear();
        RendererWithSound* follower = waterfall(kInView, true, c.renderer);
        // Cleared before the first step, because start runs there and is what checks the field.
        if (!c.effect) follower->audioEffect = nullptr;
        world.step(10);
        // Ten frames and one message: the failed start disables the component, so it neither
        // starts again nor updates. The log is cleared for each case, which keeps the counts
        // apart.
        EXPECT_EQ(world.log().count(c.message), 1u) << c.message;
        EXPECT_FALSE(follower->enabled());
        EXPECT_EQ(multiplier(), 0.5f);  // left as it was
        destroy(object);
        destroy(roar.object);
        world.step();
    }
}

}  // namespace
}  // namespace audio_test
