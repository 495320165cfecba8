#pragma once
// ObjectEvent: actions set up in the level data, invoked with one scene object, run in list order
// (see FloatEvent).
#include "engine/core/action_list.h"
#include "engine/core/game_object.h"

namespace game {

using ObjectEvent = engine::ActionList<engine::GameObject*>;

}  // namespace game
