#pragma once
// FloatEvent: actions set up in the level data, invoked with one float, run in list order.
// The engine's ActionList does the work: actions whose object is gone are skipped, and an action
// that throws stops only itself.
#include "engine/core/action_list.h"

namespace game {

using FloatEvent = engine::ActionList<float>;

}  // namespace game
