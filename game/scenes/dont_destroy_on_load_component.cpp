/*
 * On start, detaches a parented object, keeping its world placement, before marking it to survive
 * loads.
 */
#include "game/scenes/dont_destroy_on_load_component.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

void DontDestroyOnLoadComponent::start() {
    if (transform().parent()) transform().setParent(nullptr, true);
    gameObject().markSurvivesSceneLoad();
}

}  // namespace game
