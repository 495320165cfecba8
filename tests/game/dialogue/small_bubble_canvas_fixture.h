#pragma once
// The level's interface as small bubbles need it: an overlay canvas whose root is the game canvas,
// which already holds one widget (so a new bubble must go in front of it in the list).
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "game/ui/game_canvas.h"
#include "tests/support/test_world.h"

namespace dialogue_test {

inline game::GameCanvas* makeSmallBubbleCanvas(testing_support::TestWorld& world) {
    engine::GameObject* canvasObject = world.create("Game Canvas");
    canvasObject->addComponent<engine::Canvas>();
    world.create("Other Widget", canvasObject);
    return canvasObject->addComponent<game::GameCanvas>();
}

}  // namespace dialogue_test
