// Designers set the foundation's animations and effects in scene files; they load through the
// content loader by their type names and wire to each other there.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/assets/asset_database.h"
#include "engine/assets/blueprint.h"
#include "engine/assets/content_file.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/type_registry.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas_group.h"
#include "game/foundation/animation_callback.h"
#include "game/foundation/animation_event_action.h"
#include "game/foundation/disappear_after.h"
#include "game/foundation/foundation_types.h"
#include "game/foundation/material_animator.h"
#include "game/foundation/rotation_animation.h"
#include "game/foundation/state_change_animation.h"
#include "game/foundation/ui_alpha_animation.h"
#include "tests/support/test_world.h"

using engine::ContentError;
using engine::ContentErrors;
using testing_support::TestWorld;

namespace {

// Turns scene text into live objects in a world of its own: load parses, compiles and builds, and
// find looks up the result by object name. A compile error stops load before building, so a
// refused scene leaves no objects behind.
struct Content {
    TestWorld world;
    // Refers into world, so world must stay declared before it.
    engine::TypeRegistry& types = world.services().types();  // every module's, from the module table

    Content() {
        game::registerFoundationTypes(types);  // a second call changes nothing
    }

    // Builds a scene file's objects into the world; the errors found instead when there are any.
    ContentErrors load(std::string_view json) {
        // The scenes here refer only to their own objects, so the database needs no real folder
        // behind it.
        engine::AssetDatabase database("/nonexistent-content", types);
        engine::ContentFile file = engine::parseContent(json);
        EXPECT_TRUE(file.ok()) << file.error;
        ContentErrors errors;
        auto blueprint = engine::compileBlueprint(database, file.root, engine::BlueprintKind::Scene, "test.json", file.document, errors);
        // Leaving here comes before the activation batch opens, so no batch is left open on a
        // failed load.
        if (!errors.empty()) return errors;
        world.engine().beginActivationBatch();
        engine::buildBlueprint(*blueprint, world.scene(), nullptr, database);
        world.engine().endActivationBatch();
        return errors;
    }

    // Looks up by object name, then by component type. Null means either that no such object
    // exists or that it has no T.
    template <typename T>
    T* find(const char* object) {
        engine::GameObject* found = world.scene().find(object);
        return found ? found->getComponent<T>() : nullptr;
    }
};

}  // namespace

// Scenes look components up by these strings, so a lost registration shows here under its name.
// Both LightFlicker and LightFlickr must resolve.
TEST(FoundationContent, EveryTypeIsRegisteredUnderItsName) {
    Content content;
    for (const char* name : {"AnimationCallback", "PositionAnimation", "ScaleAnimation", "RotationAnimation",
                             "FullRotationAnimation", "UIAlphaAnimation", "UIMoveAnimation", "UISizeAnimation",
                             "ImageColourAnimation", "LightAnimation", "ParticleSystemEmissionAnimation",
                             "PostProcessAnimation", "ShaderKeywordAnimation", "ShakyAnimation", "HueShiftAnimation",
                             "FlipbookEffect", "DeathBurnAnimation", "PathAnimation", "GeneralAnimation",
                             "StateChangeAnimation", "MaterialAnimator", "AnimationEventAction", "WhiteFlash",
                             "OutlineEffect", "GlowMaterial", "LightFlicker", "LightFlickr", "Hover", "Pulse",
                             "RotateAroundPoint", "DisappearAfter", "KeepWorldPosition", "ParticleSystemEmission",
                             "SpawnParticleSystem"}) {
        EXPECT_NE(content.types.component(name), nullptr) << name;
    }
}

// Loads one scene that mixes numbers, flags, named choices, curves, vectors, lists and references
// by id. It then checks the values on the components, and finally runs the clock to show that the
// animations were wired to each other.
TEST(FoundationContent, ScenesSetTheFieldsAndWireTheAnimations) {
    Content content;
    // Panel's callback refers to doorMove, which belongs to the later object Door, so ids must
    // resolve across objects even when the target comes afterwards. The callback's argument 1
    // selects states[1], the pose at (1, 2, 3).
    const ContentErrors errors = content.load(R"({"objects": [
        {"name": "Panel", "components": [
            {"type": "CanvasGroup", "id": "group"},
            {"type": "UIAlphaAnimation", "id": "fade", "fields": {
                "duration": 0.25, "ignoreTimeScale": true, "startAnimation": "onEnable", "onCompletion": "none",
                "onBackCompletion": "disable", "curve": [[0, 0], [1, 1]], "canvasGroup": {"ref": "group"},
                "fromValue": 0.25, "toValue": 0.75}},
            {"type": "AnimationCallback", "fields": {
                "animations": [{"ref": "fade"}],
                "onAnimationEnd": [{"target": "doorMove", "operation": "performImmediately", "argument": 1}]}}]},
        {"name": "Door", "components": [
            {"type": "StateChangeAnimation", "id": "doorMove", "fields": {
                "duration": 2,
                "states": [{"position": [0, 0, 0]}, {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]}]}}]},
        {"name": "Dial", "components": [
            {"type": "RotationAnimation", "fields": {"aroundAxis": "z", "toNearest": false, "toAngle": 720}}]},
        {"name": "Wall", "components": [
            {"type": "MeshRenderer", "id": "wallMesh"},
            {"type": "MaterialAnimator", "fields": {"fadingRenderers": [{"ref": "wallMesh"}], "duration": 3,
                                                    "destroyOnCompletion": true, "useUnscaledTime": true}}]},
        {"name": "Coin", "components": [
            {"type": "AnimationEventAction", "id": "coinPickup"},
            {"type": "DisappearAfter", "fields": {"visibleTime": 8, "blinkCount": 4, "pickup": {"ref": "coinPickup"}}}]}
    ]})");
    // Reports each error's text, so a failure tells which field was wrong.
    for (const ContentError& error : errors) ADD_FAILURE() << error.text();

    auto* fade = content.find<game::UIAlphaAnimation>("Panel");
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->duration, 0.25f);
    EXPECT_TRUE(fade->ignoreTimeScale);
    EXPECT_EQ(fade->onBackCompletion, game::AnimationBehaviour::CompletionAction::disable);
    EXPECT_EQ(fade->canvasGroup.get(), content.find<engine::CanvasGroup>("Panel"));
    EXPECT_TRUE(fade->isAnimating());  // started when the scene enabled it
    // The world has not run since loading; the curve is 0 at time 0, which maps to fromValue,
    // 0.25.
    EXPECT_FLOAT_EQ(content.find<engine::CanvasGroup>("Panel")->alpha(), 0.25f);

    auto* door = content.find<game::StateChangeAnimation>("Door");
    ASSERT_NE(door, nullptr);
    ASSERT_EQ(door->states.size(), 2u);
    EXPECT_EQ(door->states[1].scale, engine::Vector3(2, 2, 2));
    // The scene gives the rotation as three angles in degrees; the stored quaternion is compared
    // with a tolerance, as floating-point conversion need not match bit for bit.
    EXPECT_TRUE(engine::Quaternion::approximatelyEqual(door->states[1].rotation, engine::Quaternion::euler(0, 90, 0)));
    EXPECT_EQ(door->states[0].scale, engine::Vector3(1, 1, 1));  // left out: the default

    auto* dial = content.find<game::RotationAnimation>("Dial");
    EXPECT_EQ(dial->aroundAxis, game::RotationAnimation::Axis::z);
    EXPECT_FALSE(dial->toNearest);
    auto* wall = content.find<game::MaterialAnimator>("Wall");
    ASSERT_EQ(wall->fadingRenderers.size(), 1u);
    EXPECT_EQ(wall->fadingRenderers[0].get(), content.find<engine::MeshRenderer>("Wall"));
    EXPECT_TRUE(wall->destroyOnCompletion);
    auto* coin = content.find<game::DisappearAfter>("Coin");
    EXPECT_FLOAT_EQ(coin->visibleTime, 8.0f);
    // Not set in the scene, so this is the component's default.
    EXPECT_FLOAT_EQ(coin->activateTime, 1.0f);
    EXPECT_EQ(coin->pickup.get(), content.find<game::AnimationEventAction>("Coin"));

    // The listener registered at its start; the fade's end moves the door.
    content.world.runFor(0.4);
    // 0.4 s outlasts the fade's 0.25 s, but not the door's own 2 s move. Finding the door fully at
    // its target therefore shows it was placed at once by performImmediately rather than caught
    // part-way through a move.
    EXPECT_FALSE(fade->isAnimating());
    EXPECT_EQ(content.world.scene().find("Door")->transform().localPosition(), engine::Vector3(1, 2, 3));
}

// An unknown choice must fail the load rather than fall back to a default. The error has to help
// whoever edits the scene: its location names the field and its message lists accepted values.
TEST(FoundationContent, AnUnknownStartRuleIsRefusedWithItsField) {
    Content content;
    const ContentErrors errors = content.load(R"({"objects": [
        {"name": "Sign", "components": [{"type": "ShakyAnimation", "fields": {"startAnimation": "always"}}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].location.find("startAnimation"), std::string::npos) << errors[0].text();
    EXPECT_NE(errors[0].message.find("no, onStart, onEnable"), std::string::npos) << errors[0].text();
    // Nothing was built: load returned at the compile errors.
    EXPECT_EQ(content.world.scene().find("Sign"), nullptr);
}
