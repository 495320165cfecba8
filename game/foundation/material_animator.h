#pragma once
// MaterialAnimator: plays a dissolve on some mesh renderers by driving their shader float
// "_Progress" with `curve` over `duration` seconds, then hides the renderers (and deactivates or
// destroys its object when asked). The renderers' materials are made private once, on first use.
// Runs on the unscaled clock when `useUnscaledTime` is set.
//
// Switching clocks in the middle of a dissolve keeps the time it has already run, so a frozen
// scene that switches its objects to the real clock neither skips nor stalls the dissolve.
#include <optional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/animatable.h"
#include "game/foundation/ignore_time_scale.h"
#include "game/foundation/sound_player.h"

namespace game {

class MaterialAnimator : public engine::Component, public Animatable, public IgnoreTimeScale {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> fadingRenderers;
    engine::AnimationCurve curve;
    float duration = 1.0f;
    bool disableOnCompletion = false;
    bool destroyOnCompletion = false;
    engine::Ref<SoundPlayer> playSound;
    bool useUnscaledTime = false;
    std::optional<double> startTime;
    bool materialsInstanced = false;

    // Starts the dissolve now; the component steps it every frame.
    void open();
    // Plays the sound, then a dissolve of its own stepped at the end of every frame until it ends.
    engine::Routine animationRoutine() override;

    void setIgnoreTimeScale(bool ignore) override;
    double currentTime() const;

    void update() override;

    static void declareFields(engine::Fields<MaterialAnimator>& f);

private:
    void instanceMaterials();
    // Poses a dissolve that began at `start`; false (nothing posed) once it is over.
    bool step(double start);
    // Hides the renderers, then deactivates or destroys the object when asked.
    void end();
};

}  // namespace game
