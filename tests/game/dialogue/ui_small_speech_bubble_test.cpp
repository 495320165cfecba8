// The small speech bubble: made from a template on the level's game canvas, floating over
// its object, pointing at it with the right tip, going away after hideAfter seconds of game time
// or when its object is gone, and the tap sound that outlives it.
#include "game/dialogue/ui_small_speech_bubble.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/template.h"
#include "engine/backends/null/null_audio.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_effect.h"
#include "game/audio/sound_effect.h"
#include "game/ui/floating_ui.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/game/dialogue/small_bubble_canvas_fixture.h"
#include "tests/support/test_world.h"

namespace {

using engine::Vector3;

// A 200 × 60 bubble with a label, a button with a tap sound, and its three tips.
constexpr const char* kBubbleTemplate = R"({
  "id": "root", "name": "Test Bubble",
  "components": [
    {"type": "RectTransform", "id": "rect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0], "sizeDelta": [200, 60]}},
    {"type": "FloatingUI", "id": "floating", "fields": {"rectTransform": {"ref": "rect"}}},
    {"type": "CanvasGroup", "id": "group", "fields": {"alpha": 0}},
    {"type": "UIAlphaAnimation", "id": "fade", "fields": {
      "canvasGroup": {"ref": "group"}, "duration": 0.2, "curve": [[0, 0], [1, 1]], "backCurve": [[0, 0], [1, 1]],
      "startAnimation": "onStart", "onBackCompletion": "destroy"
    }},
    {"type": "Button", "id": "button"},
    {"type": "UISmallSpeechBubble", "fields": {
      "alphaAnimation": {"ref": "fade"}, "label": {"ref": "label"}, "floatingUI": {"ref": "floating"},
      "bottomTip": {"ref": "bottom"}, "leftTip": {"ref": "left"}, "rightTip": {"ref": "right"},
      "tapSound": {"ref": "tap"}, "button": {"ref": "button"}
    }}
  ],
  "children": [
    {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "id": "label"}]},
    {"id": "bottom", "name": "Bottom Tip", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [16, 10]}}]},
    {"id": "left", "name": "Left Tip", "active": false, "components": [{"type": "RectTransform"}]},
    {"id": "right", "name": "Right Tip", "active": false, "components": [{"type": "RectTransform"}]},
    {"name": "Tap Sound", "components": [{"type": "AudioSource"}, {"type": "AudioEffect", "id": "tap"}]}
  ]
})";

// The world reads the real content folder, while the bubble template comes from a separate
// database over a temporary folder.
testing_support::TestWorld::Options withSounds() {
    testing_support::TestWorld::Options options;
    options.contentFolder = testing_support::sourceContentFolder();
    return options;
}

// A 1920 × 1080 screen, a main camera at the origin looking along +z, an overlay canvas with the
// game canvas (which already holds one widget) and an object 10 units ahead to talk over.
class SmallBubbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is static state shared by all tests in the process, which is why
        // TearDown puts the default back. The tip test's numbers depend on this width.
        engine::Screen::setSize(1920, 1080);
        engine::GameObject* cameraObject = world.create("Camera");
        cameraObject->setTag(engine::Camera::kMainCameraTag);
        camera = cameraObject->addComponent<engine::Camera>();
        bubbleCanvas = dialogue_test::makeSmallBubbleCanvas(world);
        target = world.create("Talker");
        target->transform().setPosition({0, 0, 10});

        std::filesystem::create_directories(folder.path() / "templates");
        platform_test::writeText(folder.path() / "templates" / "bubble.json", kBubbleTemplate);
        // The folder has to be filled before the template is loaded from it. The database uses the
        // world's type registry, so the template's component names mean the same types as in the
        // world.
        templates = std::make_unique<engine::AssetDatabase>(folder.path(), world.services().types());
        bubbleTemplate = templates->loadTemplate("bubble");
        // A fatal failure in SetUp makes gtest skip the test body, so show() can dereference the
        // template without checking it.
        ASSERT_NE(bubbleTemplate, nullptr);
    }
    void TearDown() override { engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

    // The 2 is the height above the object at which the bubble floats; it comes back as the offset
    // (0, 2, 0). The bubble is returned as a plain pointer, so a test that lets it be destroyed
    // holds it in a Ref instead.
    game::UISmallSpeechBubble* show(const std::string& text = "Hello") {
        return game::UISmallSpeechBubble::templateShow(*bubbleTemplate, text, target, 2, target);
    }
    float alpha(game::UISmallSpeechBubble& bubble) { return bubble.getComponent<engine::CanvasGroup>()->alpha(); }
    // Where the talker must stand, 10 units ahead, to show at this screen point.
    Vector3 worldAt(float screenX, float screenY) const { return camera->screenToWorldPoint({screenX, screenY, 10}); }

    // The order matters: templates is built from the folder and the world's types, and being
    // declared after both it is destroyed before them.
    testing_support::TestWorld world{withSounds()};
    platform_test::TempFolder folder;
    std::unique_ptr<engine::AssetDatabase> templates;
    const engine::Template* bubbleTemplate = nullptr;
    engine::Camera* camera = nullptr;
    game::GameCanvas* bubbleCanvas = nullptr;
    engine::GameObject* target = nullptr;
};

TEST_F(SmallBubbleTest, ShowingPutsANewBubbleBehindTheCanvasWidgetsOverItsObjectAndFadesItIn) {
    game::UISmallSpeechBubble* bubble = show("Hello");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->transform().parent(), &bubbleCanvas->transform());
    EXPECT_EQ(&bubbleCanvas->transform().child(0), &bubble->transform());
    ASSERT_EQ(bubbleCanvas->speechBubbles.size(), 1u);
    EXPECT_EQ(bubbleCanvas->speechBubbles[0].get(), bubble);
    EXPECT_EQ(bubble->label->text(), "Hello");
    EXPECT_EQ(bubble->floatingUI->attachedTo.get(), target);
    EXPECT_EQ(bubble->floatingUI->offset, (Vector3{0, 2, 0}));

    // The template fades in over 0.2 seconds from its start, so 0.3 is enough to reach full alpha.
    world.runFor(0.3);
    EXPECT_FLOAT_EQ(alpha(*bubble), 1.0f);
    bubble->updateText("Goodbye");
    EXPECT_EQ(bubble->label->text(), "Goodbye");

    // A Ref turns empty when its object is destroyed, so the test can ask whether the bubble is
    // gone; the plain pointer must not be used after that.
    const engine::Ref<game::UISmallSpeechBubble> shown(bubble);
    bubble->dismiss();
    // Half of the 0.2 second fade: the bubble is still there but no longer at full alpha.
    world.runFor(0.1);
    ASSERT_TRUE(shown);
    EXPECT_LT(alpha(*bubble), 1.0f);
    bubble->dismiss();  // a second call does not restart the fade
    // The fade is now 0.3 seconds old and over, and the template's onBackCompletion has destroyed
    // the bubble.
    world.runFor(0.2);
    EXPECT_FALSE(shown);
    show("Again");
    EXPECT_EQ(bubbleCanvas->speechBubbles.size(), 1u);  // the gone one is forgotten
}

TEST_F(SmallBubbleTest, HideAfterDismissesAfterThatMuchGameTimeAndNotWhileTimeStandsStill) {
    struct Case {
        float timeScale;
        double realSeconds;
        bool dismissed;
    };
    // The first two cases stand 0.2 seconds on either side of the limit of 5. In the third, 10
    // real seconds at time scale 0 add no game time, so the bubble stays.
    for (const Case& c : {Case{1, 4.8, false}, Case{1, 5.2, true}, Case{0, 10, false}}) {
        SCOPED_TRACE(std::to_string(c.timeScale) + " for " + std::to_string(c.realSeconds));
        const engine::Ref<game::UISmallSpeechBubble> bubble(show());
        bubble->hideAfter = 5;
        // The bubble gets its first frame at normal speed before the time scale changes.
        world.step();
        world.engine().setTimeScale(c.timeScale);
        world.runFor(c.realSeconds);
        // Dismissed: fading out, or already gone.
        EXPECT_EQ(!bubble || bubble->isDismissing(), c.dismissed);
        // The cases share one world, so the time scale goes back to 1 and a bubble that is left is
        // destroyed before the next case begins.
        world.engine().setTimeScale(1);
        if (bubble) engine::destroy(&bubble->gameObject());
        world.step();
    }
}

TEST_F(SmallBubbleTest, ABubbleWhoseObjectIsDestroyedFadesOut) {
    const engine::Ref<game::UISmallSpeechBubble> bubble(show());
    world.runFor(0.3);
    engine::destroy(target);
    world.step();
    // Losing its object does not take the bubble away at once: it is dismissed, and is destroyed
    // only when the fade has run.
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->isDismissing());
    world.runFor(0.3);
    EXPECT_FALSE(bubble);
}

TEST_F(SmallBubbleTest, TheTipPointsAtTheObjectWhenTheBubbleIsKeptOnScreen) {
    struct Case {
        float screenX;
        bool bottom, left, right;
    };
    // 200 wide: the bottom tip serves while the object is within 70 of the bubble's middle.
    for (const Case& c : {Case{960, true, false, false}, Case{20, false, true, false}, Case{1900, false, false, true}}) {
        SCOPED_TRACE(c.screenX);
        game::UISmallSpeechBubble* bubble = show();
        // The bubble is 200 wide with its pivot in the middle, so on a 1920 screen its middle
        // stays between 100 and 1820. An object at 20 is then at least 80 to the left and one at
        // 1900 at least 80 to the right, both beyond the 70 the bottom tip can serve. At 960 the
        // bubble can stand right over it.
        bubble->setKeepOnScreen(true);
        EXPECT_TRUE(bubble->keepOnScreen());
        // The bubble floats 2 units above its object, so the object is put 2 lower and the point
        // the bubble follows lands on the wanted screen position.
        target->transform().setPosition(worldAt(c.screenX, 300) - Vector3{0, 2, 0});
        world.step(3);
        EXPECT_EQ(bubble->bottomTip->activeSelf(), c.bottom);
        EXPECT_EQ(bubble->leftTip->activeSelf(), c.left);
        EXPECT_EQ(bubble->rightTip->activeSelf(), c.right);
        // The bottom tip stands under the object, whichever tip shows.
        const float bubbleX = engine::RectTransform::of(bubble->gameObject()).anchoredPosition().x;
        // The bottom tip is anchored to the middle of the bubble's lower edge, so its x is the
        // distance from there to the object. With the object at 20 and the bubble's middle at 100
        // it is -80.
        EXPECT_NEAR(engine::RectTransform::of(*bubble->bottomTip).anchoredPosition().x, c.screenX - bubbleX, 0.1f);
        engine::destroy(&bubble->gameObject());
        world.step();
    }
}

TEST_F(SmallBubbleTest, ATapPlaysTheTapSoundWhichOutlivesTheBubble) {
    // A second database over the real content, because the fixture's own one reads only the
    // temporary folder with the template.
    engine::AssetDatabase content(testing_support::sourceContentFolder(), world.services().types());
    const game::SoundEffect* click = content.load<game::SoundEffect>("sounds/pickup");
    ASSERT_NE(click, nullptr);
    game::UISmallSpeechBubble* bubble = show();
    // Kept before the click, since tapSound is empty afterwards and the bubble no longer leads to
    // the sound.
    game::AudioEffect* sound = bubble->tapSound.get();
    ASSERT_NE(sound, nullptr);
    sound->sound = click;
    world.step();

    ASSERT_TRUE(bubble->button->click());
    EXPECT_EQ(bubble->tapSound.get(), nullptr);
    EXPECT_EQ(sound->transform().parent(), nullptr);  // left the bubble
    // Destroying an object takes its children with it, so the sound can play on only because the
    // click has moved it out to the scene root.
    engine::destroy(&bubble->gameObject());
    world.step();
    ASSERT_EQ(world.audio().events(engine::NullAudio::EventType::Play).size(), 1u);
    EXPECT_EQ(world.audio().events(engine::NullAudio::EventType::Play)[0].clip, "pickup");
    EXPECT_TRUE(sound->isPlaying());
}

// This test does without the fixture, whose SetUp would make the canvas that has to be absent
// here.
TEST(SmallBubbleWithoutCanvas, TheBubbleGoesToTheSceneRootAndSaysSo) {
    testing_support::TestWorld world;
    platform_test::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "templates");
    platform_test::writeText(folder.path() / "templates" / "bubble.json", kBubbleTemplate);
    engine::AssetDatabase templates(folder.path(), world.services().types());
    engine::GameObject* talker = world.create("Talker");
    game::UISmallSpeechBubble* bubble =
        game::UISmallSpeechBubble::templateShow(*templates.loadTemplate("bubble"), "Hi", talker, 5, talker);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->transform().parent(), nullptr);
    // A missing canvas is logged and the bubble is still made, so the caller gets a usable object
    // instead of null.
    EXPECT_TRUE(world.log().containsPrefix("No canvas for small speech bubbles"));
}

}  // namespace
