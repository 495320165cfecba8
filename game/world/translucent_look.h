#pragma once
// TranslucentLook: gives the renderer on its object an unlit, see-through material of `color`
// (its alpha is the opacity), drawn after the opaque scene, from the inside as well when
// `twoSided`. For shells such as the force field, where the boy must stay visible inside.
// Level data cannot name materials, so the material is made here when the object wakes.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/math/color.h"

namespace game {

class TranslucentLook : public engine::Component {
public:
    static constexpr int kTransparentQueue = 3000;

    engine::Color color{0.45f, 0.8f, 1.0f, 0.35f};
    bool twoSided = false;

    void awake() override;

    static void declareFields(engine::Fields<TranslucentLook>& f);
};

}  // namespace game
