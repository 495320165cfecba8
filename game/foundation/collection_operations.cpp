/*
 * Logs the empty-pick warning, keeping the log header out of the templates.
 */
#include "game/foundation/collection_operations.h"

#include "engine/core/log.h"

namespace game::detail {

void warnEmptyRandomPick() { engine::log::warning("Random pick from an empty collection"); }

}  // namespace game::detail
