// DamageNumber: text, colour and size from the hit and the equipped weapon, the drift over the hit
// object, and the numbers a Damageable makes from its template on the shared panel.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/assets/asset_database.h"
#include "engine/assets/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/world_label.h"
#include "game/foundation/scale_animation.h"
#include "game/physics/damage_number.h"
#include "game/physics/damage_number_panel.h"
#include "game/physics/damageable.h"
#include "game/state/game_state.h"
#include "game/state/weapon.h"
#include "tests/game/physics/physics_fixture.h"

using namespace engine;
using game::DamageNumber;
using physics_tests::TemporaryFolder;

namespace {

// Offers its own transform as the parent for new numbers, so a test can count them as its
// children.
class Panel : public Component, public game::DamageNumberPanel {
public:
    Transform& damageNumberParent() override { return transform(); }
};

class DamageNumberTest : public ::testing::Test {
protected:
    DamageNumberTest() {
        // The save data and its folder are static state, so they are reset before the fixture uses
        // them. The old data is dropped first and the folder then points into this test's
        // temporary one.
        game::GameState::dropCurrentSaveData();
        game::GameState::setDataFolder(folder.path() / "data");
        state.weapons = {&weapon};
        state.startWeapon = &weapon;
        weapon.id = "sword";
        Screen::setSize(800, 600);
        GameObject* eye = world.create("Main Camera");
        eye->setTag(Camera::kMainCameraTag);
        eye->transform().setPosition({0, 0, -10});
        camera = eye->addComponent<Camera>();
        canvasObject = world.create("Canvas");
        canvasObject->addComponent<Canvas>();
        GameObject* panelObject = world.create("Health Bars", canvasObject);
        // Anchors from 0 to 1 with no offsets stretch the panel over its whole parent.
        RectTransform::of(*panelObject).setLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
        panel = panelObject->addComponent<Panel>();
    }
    ~DamageNumberTest() override {
        // This body runs before the members are destroyed, so the shared panel is cleared and the
        // data folder let go while the world and the temporary folder still exist. Without these
        // resets the static values would reach the next test.
        game::DamageNumberPanel::setShared(nullptr);
        game::GameState::dropCurrentSaveData();
        game::GameState::setDataFolder(std::nullopt);
        Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    // A number made in code: a label, a scale animation, and the number itself.
    DamageNumber* number(float duration = 0.5f) {
        // Placed under the fixture's panel by hand, so these tests work without a shared panel
        // being set.
        GameObject* made = world.create("Number", &panel->gameObject());
        RectTransform::of(*made).setLayout({0, 0}, {0, 0}, {0, 0}, {60, 30});
        made->addComponent<Text>();
        made->addComponent<WorldLabel>();
        made->addComponent<game::ScaleAnimation>();
        auto* shown = made->addComponent<DamageNumber>();
        shown->gameState = &state;
        shown->animationDuration = duration;
        // A straight curve from (0, 0) to (1, 1) returns its input, so the drift can be checked
        // against the plain fraction of time elapsed.
        shown->animationCurve = AnimationCurve::linear(0, 0, 1, 1);
        shown->minDistance = 2;
        shown->maxDistance = 3;
        return shown;
    }

    // Members are destroyed in reverse order: the world and its objects go first, then the state
    // and weapon they point to, and the folder last.
    TemporaryFolder folder;
    game::Weapon weapon;
    game::GameState state;
    testing_support::TestWorld world;
    Camera* camera = nullptr;
    GameObject* canvasObject = nullptr;
    Panel* panel = nullptr;
};

void expectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

}  // namespace

TEST_F(DamageNumberTest, SetupWritesColoursAndSizesTheNumberByTheEquippedWeapon) {
    const Color yellow(1, 0.9215686f, 0.0156863f, 1);
    const Color red(1, 0, 0, 1);
    struct Case {
        int32_t minDamage, maxDamage;
        float damage;
        const char* text;
        Color color;
        float scale;
    };
    // The weapon's damage span sets the scale by which a hit is judged. With a span of 100 to 100,
    // a hit of 40 is yellow and small and one of 200 is red and large. At 137.5 the colour is only
    // halfway but the size is already the full 1.5, so the two don't follow the same blend.
    const Case cases[] = {
        {100, 100, 40, "40", yellow, 0.75f},
        {100, 100, 200, "200", red, 1.5f},
        {100, 100, 137.5f, "137.5", Color::lerp(yellow, red, 0.5f), 1.5f},
        {0, 0, 5, "5", yellow, 0.75f},  // an empty span is no division by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The weapon must be set before setup(), which takes colour and size from it.
        weapon.minAttackDamage = c.minDamage;
        weapon.maxAttackDamage = c.maxDamage;
        DamageNumber* shown = number();
        shown->setup(c.damage, Vector3(1, 2, 3));
        const Text* text = shown->gameObject().getComponent<Text>();
        EXPECT_EQ(text->text(), c.text);
        expectColor(text->color(), c.color);
        // The size goes to the animation as the value it grows towards.
        EXPECT_EQ(shown->gameObject().getComponent<game::ScaleAnimation>()->toValue, Vector3(c.scale, c.scale, c.scale));
        EXPECT_EQ(shown->startingPosition, Vector3(1, 2, 3));
    }
}

TEST_F(DamageNumberTest, DriftsFromAUnitDiagonalTowardsARandomDistanceAlongIt) {
    std::set<std::pair<float, float>> signs;
    for (int i = 0; i < 12; ++i) {
        DamageNumber* shown = number();
        shown->setup(10, Vector3(1, 0, 2));
        world.step();  // it starts
        // Both offsets are read only after the first step.
        const Vector3 from = shown->startingOffset();
        const Vector3 to = shown->targetOffset();
        ASSERT_EQ(std::abs(from.x), 1.0f);
        ASSERT_EQ(std::abs(from.y), 1.0f);
        EXPECT_EQ(from.z, 0.0f);
        // from.x is 1 or -1, so the product drops the sign and also proves that the target lies on
        // the same side: -1 and -2.4 give 2.4, within the range 2 to 3 set by number().
        EXPECT_GE(to.x * from.x, 2.0f);
        EXPECT_LE(to.x * from.x, 3.0f);
        EXPECT_GE(to.y * from.y, 2.0f);
        EXPECT_LE(to.y * from.y, 3.0f);
        // The signs of x and y name the diagonal, and the set keeps each of the four once.
        signs.insert({from.x, from.y});
        destroy(&shown->gameObject());
    }
    EXPECT_EQ(signs.size(), 4u);  // every diagonal turns up

    DamageNumber* shown = number();
    shown->setup(10, Vector3(1, 0, 2));
    world.step();
    const double started = shown->timeStarted();
    world.runFor(0.25);
    // Taken from the world's clock and the recorded start instead of assuming 0.25 / 0.5, because
    // the number began during the step before and frames needn't end exactly on the quarter
    // second.
    const float progress = static_cast<float>((world.time().time - started) / 0.5);
    const Vector3 halfway = Vector3::lerp(shown->startingOffset(), shown->targetOffset(), progress);
    EXPECT_NEAR(shown->currentOffset().x, halfway.x, 1e-4f);
    // This brings the run to about 0.75 s, past the duration of 0.5 s, so the offset must rest
    // exactly on its target and not overshoot.
    world.runFor(0.5);
    EXPECT_EQ(shown->currentOffset(), shown->targetOffset());
    const WorldLabel* label = shown->gameObject().getComponent<WorldLabel>();
    EXPECT_EQ(label->worldPoint(), Vector3(1, 0, 2) + shown->targetOffset());
    const auto corners = label->gameObject().getComponent<RectTransform>()->screenCorners();
    // The mean of two opposite corners is the centre of the label, which must lie where the camera
    // projects the world point.
    const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    const Vector2 expected = camera->worldToScreenPoint(label->worldPoint()).xy();
    EXPECT_NEAR(centre.x, expected.x, 1e-3f);
    EXPECT_NEAR(centre.y, expected.y, 1e-3f);

    // A duration of zero leaves no time to divide by, so the number must go straight to its
    // target.
    DamageNumber* instant = number(0.0f);
    instant->setup(10, Vector3());
    world.step(2);
    EXPECT_EQ(instant->currentOffset(), instant->targetOffset());
}

TEST_F(DamageNumberTest, AHitShowsANumberFromTheTemplateOnTheSharedPanelOnly) {
    folder.write("content/templates/ui/damage_number.json", R"({
      "id": "root", "name": "Damage Number",
      "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [80, 30]}},
        {"type": "Text"},
        {"type": "WorldLabel", "id": "label"},
        {"type": "ScaleAnimation", "id": "grow"},
        {"type": "DamageNumber", "fields": {"animationDuration": 0.5, "animationCurve": [[0, 0], [1, 1]],
                                            "minDistance": 1, "maxDistance": 2,
                                            "label": {"ref": "label"}, "scaleAnimation": {"ref": "grow"}}}
      ]
    })");
    AssetDatabase database(folder.path() / "content", world.services().types());  // every module's types
    // The path is relative to the templates folder and has no extension. The "ref" fields in the
    // JSON connect the number to the label and animation by their ids, which number() leaves
    // unset.
    const Template* numberTemplate = database.loadTemplate("ui/damage_number");
    ASSERT_NE(numberTemplate, nullptr);

    GameObject* crate = world.create("Crate");
    crate->transform().setPosition(Vector3(2, 1, 0));
    auto* damageable = crate->addComponent<game::Damageable>();
    damageable->damageNumberTemplate = numberTemplate;
    // 10 health less 3 leaves 7: a template without a shared panel must not stop the damage.
    EXPECT_TRUE(damageable->takeDamage(3));  // no shared panel: no number, the hit goes on
    EXPECT_FLOAT_EQ(damageable->health(), 7.0f);
    EXPECT_EQ(panel->transform().childCount(), 0u);

    game::DamageNumberPanel::setShared(panel);
    EXPECT_TRUE(damageable->takeDamage(2));
    ASSERT_EQ(panel->transform().childCount(), 1u);
    GameObject& made = panel->transform().child(0).gameObject();
    EXPECT_EQ(made.name(), "Damage Number(Clone)");
    EXPECT_EQ(made.getComponent<Text>()->text(), "2");
    // The label follows the number's drift, so a frame has to run before its world point can be
    // compared.
    world.step();
    const DamageNumber* shown = made.getComponent<DamageNumber>();
    EXPECT_EQ(made.getComponent<WorldLabel>()->worldPoint(), Vector3(2, 1, 0) + shown->currentOffset());

    // Destroying the panel has to clear the shared pointer too, or the next hit would put its
    // number under a destroyed object.
    destroy(&panel->gameObject());
    EXPECT_EQ(game::DamageNumberPanel::shared(), nullptr);
}
