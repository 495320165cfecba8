#pragma once
// The level's interface as small bubbles need it: an overlay canvas with a small-bubble panel
// filling it, which already holds one widget (so a new bubble must go in front of it in the list).
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/dialogue/small_bubble_panel.h"
#include "tests/support/test_world.h"

namespace dialogue_test {

inline game::SmallBubblePanel* makeSmallBubblePanel(testing_support::TestWorld& world) {
    engine::GameObject* canvasObject = world.create("Canvas");
    canvasObject->addComponent<engine::Canvas>();
    engine::GameObject* panelObject = world.create("Small Bubbles", canvasObject);
    engine::RectTransform::of(*panelObject).setLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    world.create("Other Widget", panelObject);
    return panelObject->addComponent<game::SmallBubblePanel>();
}

}  // namespace dialogue_test
