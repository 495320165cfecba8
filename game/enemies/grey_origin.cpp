#include "game/enemies/grey_origin.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/enemies/world_grey_controller.h"

namespace game {

float GreyOrigin::radius() const { return transform().lossyScale().magnitude(); }

void GreyOrigin::start() {
    // A controller on an inactive object still keeps the origins for when it is back.
    if (WorldGreyController* controller = gameObject().scene().findObjectOfType<WorldGreyController>(true)) {
        controller->registerNewGreyOrigin(*this);
    }
}

void GreyOrigin::declareFields(engine::Fields<GreyOrigin>& f) { f.field("priority", &GreyOrigin::priority); }

}  // namespace game
