#pragma once
// GreyOrigin: the centre of a grey area, where the world's colour is drained (around an active
// enemy group). The object's world scale sets the radius: the length of its scale vector. When it
// starts it registers with the scene's WorldGreyController, which picks the origin to draw; a
// scene without a controller shows no grey, and the origin then does nothing.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"

namespace game {

class GreyOrigin : public engine::Component {
public:
    // Lower numbers win: among the active origins only those of the lowest priority are drawn.
    int priority = 0;

    // The radius the object's world scale gives: the length of the scale vector.
    float radius() const;

    void start() override;

    static void declareFields(engine::Fields<GreyOrigin>& f);
};

}  // namespace game
