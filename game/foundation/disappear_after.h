#pragma once
// DisappearAfter: lets a dropped pickup be collected only after a moment, then blinks it out and
// removes it. One routine from the component's start, every wait on the scaled clock:
//   1. the pickup components are switched off; wait `activateTime`;
//   2. they are switched on; wait `visibleTime`;
//   3. `blinkCount` times: hide the renderers, wait blinkTime / blinkCount / 2, show them, wait as long;
//   4. `disappearParticles` (when set) is detached and activated; the object is destroyed.
// With the defaults a pickup can be taken 1 s after it drops, blinks from 6 s and is gone at 10 s.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace game {

class DisappearAfter : public engine::Component {
public:
    float activateTime = 1.0f;
    float visibleTime = 5.0f;
    float blinkTime = 4.0f;
    int blinkCount = 10;
    // Empty: every renderer of the object and its descendants (filled when the component wakes).
    std::vector<engine::Ref<engine::Renderer>> renderers;
    // The pickup's movement and pickup components (or none).
    engine::Ref<engine::Component> pickupMovement;
    engine::Ref<engine::Component> pickup;
    engine::Ref<engine::ParticleSystem> disappearParticles;

    void awake() override;
    void start() override;

    static void declareFields(engine::Fields<DisappearAfter>& f);

private:
    engine::Routine disappear();
    void setPickupEnabled(bool enabled);
    void setRenderersVisible(bool visible);
};

}  // namespace game
