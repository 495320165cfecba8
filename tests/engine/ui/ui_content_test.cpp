// Designers set interface components in scene files; these load through the content loader.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/assets/asset_database.h"
#include "engine/assets/blueprint.h"
#include "engine/assets/content_file.h"
#include "engine/assets/type_registry.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using ui_test::expectNear;

TEST(UiContent, AnInterfaceLoadsFromASceneFile) {
    // Twice the canvas's reference resolution of 960 by 540 in both directions, which the scale
    // factor and the sizes below rest on.
    Screen::setSize(1920, 1080);
    testing_support::TestWorld world;
    const TypeRegistry& types = world.services().types();
    // The folder needn't exist: the scene is given as text below and names no other content.
    AssetDatabase database("/nonexistent-content", types);
    // The references cross the tree by id: the canvas names the camera, and the button on "Close"
    // names its sibling "panel", both as its graphic and as the target of its action.
    ContentFile file = parseContent(R"({"objects": [
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [
            {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "worldCamera": {"ref": "camera"},
                                          "planeDistance": 5, "scaleMode": "ScaleWithScreenSize",
                                          "referenceResolution": [960, 540], "sortingOrder": 3}}],
         "children": [
            {"id": "panel", "name": "Panel", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                                     "anchoredPosition": [0, 10], "sizeDelta": [-40, 100]}},
                {"type": "CanvasGroup", "fields": {"alpha": 0.5}},
                {"type": "Image", "fields": {"color": "#ff0000", "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25}},
                {"type": "HorizontalLayoutGroup", "fields": {"spacing": 5, "padding": {"left": 10},
                                                             "childAlignment": "MiddleCenter"}}]},
            {"name": "Close", "components": [
                {"type": "Text", "fields": {"text": "Close", "fontSize": 32, "alignment": "MiddleRight"}},
                {"type": "Button", "fields": {"targetGraphic": {"ref": "panel"},
                                              "onClick": [{"target": "panel", "operation": "setActive", "argument": false}]}}]}
         ]}
    ]})");
    ASSERT_TRUE(file.ok()) << file.error;
    ContentErrors errors;
    auto blueprint = compileBlueprint(database, file.root, BlueprintKind::Scene, "ui.json", file.document, errors);
    // Reports all content errors before the assertion below ends the test, so that one run shows
    // the whole list.
    for (const ContentError& error : errors) ADD_FAILURE() << error.text();
    // Has to stop here, since the lookups below use the objects they find without a null check.
    ASSERT_TRUE(errors.empty());
    // The whole scene is built within one activation batch, and the checks wait until it has
    // ended.
    world.engine().beginActivationBatch();
    buildBlueprint(*blueprint, world.scene(), nullptr, database);
    world.engine().endActivationBatch();

    Canvas* canvas = world.scene().find("Canvas")->getComponent<Canvas>();
    EXPECT_EQ(canvas->worldCamera(), Camera::main());
    EXPECT_EQ(canvas->renderMode(), Canvas::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->sortingOrder(), 3);
    // 1920 / 960 and 1080 / 540 are both 2, so the result is the same whether width or height
    // decides.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);

    GameObject* panel = world.scene().find("Panel");
    const RectTransform* rt = panel->getComponent<RectTransform>();
    // At scale 2 the canvas is 960 units wide. The anchors span its full width, so the size delta
    // of -40 is added to that and leaves 920; vertically the anchors coincide and the height is
    // the delta, 100.
    expectNear(rt->rect().size(), {960 - 40, 100});
    // The lower-left offset is the anchored position less pivot times size delta: 0 - 0.5 * -40 =
    // 20 across and 10 - 0 * 100 = 10 up.
    expectNear(rt->offsetMin(), {20, 10});
    const auto* image = panel->getComponent<Image>();
    EXPECT_EQ(image->color(), Color::red());
    EXPECT_EQ(image->fillMethod(), Image::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    // The group's alpha of 0.5 comes in when drawing: the image's own colour, checked above, is
    // still opaque red.
    EXPECT_FLOAT_EQ(image->drawColor().a, 0.5f);
    const auto* layout = panel->getComponent<HorizontalLayoutGroup>();
    EXPECT_FLOAT_EQ(layout->spacing(), 5.0f);
    EXPECT_FLOAT_EQ(layout->padding().left, 10.0f);
    EXPECT_EQ(layout->childAlignment(), TextAnchor::MiddleCenter);

    GameObject* close = world.scene().find("Close");
    const auto* label = close->getComponent<Text>();
    EXPECT_EQ(label->text(), "Close");
    EXPECT_EQ(label->fontSize(), 32);
    EXPECT_EQ(label->alignment(), TextAnchor::MiddleRight);
    auto* button = close->getComponent<Button>();
    // The scene names the panel object, and the field resolves to the Image on it.
    EXPECT_EQ(button->targetGraphic(), image);
    // The click has to be accepted first; otherwise the check of the panel below would say nothing
    // about the action.
    ASSERT_TRUE(button->click());
    EXPECT_FALSE(panel->activeSelf());  // the level data's action ran
}
