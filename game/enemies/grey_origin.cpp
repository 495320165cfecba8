/*
 * Exposes the priority used to choose between grey origins.
 */
#include "game/enemies/grey_origin.h"

#include "engine/assets/fields.h"

namespace game {

void GreyOrigin::declareFields(engine::Fields<GreyOrigin>& f) { f.field("priority", &GreyOrigin::priority); }

}  // namespace game
