// What a canvas hands the backend each frame: its graphics in hierarchy order with their geometry,
// labels with their laid-out text and the groups' opacity, and nothing of what is hidden.
#include <gtest/gtest.h>

#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font_library.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

class CanvasDrawListTest : public ui_test::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        std::string error;
        ASSERT_TRUE(fonts.loadContentFonts(testing_support::sourceContentFolder() / "fonts", error)) << error;
    }
    GameObject* element(const std::string& name, GameObject* parent) {
        return &ui_test::element(world, name, parent, {0, 0}, {0, 0}, {0, 0}, {100, 40}).gameObject();
    }

    FontLibrary fonts;
    ScopedService<const FontLibrary> installed{FontLibrary::sharedSlot(), fonts};
};

TEST_F(CanvasDrawListTest, GraphicsInHierarchyOrderWithoutWhatIsHidden) {
    GameObject* panel = element("Panel", canvasObject);
    Image* back = panel->addComponent<Image>();
    GameObject* group = element("Group", panel);
    group->addComponent<CanvasGroup>()->setAlpha(0.5f);
    Text* title = element("Title", group)->addComponent<Text>();
    title->setText("<b>Sword</b>");
    element("Empty", group)->addComponent<Text>();                  // no text: nothing to draw
    element("Off", panel)->addComponent<Image>()->setEnabled(false);  // disabled
    GameObject* hidden = element("Hidden", panel);
    hidden->addComponent<Image>();
    hidden->setActive(false);
    Image* front = element("Front", canvasObject)->addComponent<Image>();

    CanvasDrawList list;
    list.build(*canvas);
    ASSERT_EQ(list.items().size(), 3u);
    EXPECT_EQ(list.items()[0].graphic, back);
    EXPECT_EQ(list.mesh(list.items()[0]).vertices.size(), 4u);
    EXPECT_EQ(list.items()[1].text, title);
    EXPECT_EQ(list.items()[1].glyphs, &title->glyphMesh());
    EXPECT_EQ(list.items()[1].glyphs->characterCount(), 5);
    EXPECT_FLOAT_EQ(list.items()[1].groupAlpha, 0.5f);
    EXPECT_EQ(list.items()[2].graphic, front);

    // Built again, a label that did not change is not laid out again.
    list.build(*canvas);
    EXPECT_EQ(title->layoutCount(), 1);
    EXPECT_EQ(list.items().size(), 3u);
}

}  // namespace
