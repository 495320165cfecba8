/*
 * Steps a timed shader effect over a list of renderers and finishes by hiding them. There are two
 * ways to run it: open() records startTime for update() to step, while animationRoutine() keeps
 * its own start and steps itself. Both share step() and end(), and both shift their start when the
 * clock changes, so elapsed time carries over.
 */
#include "game/foundation/material_animator.h"

#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace game {
namespace {

// The name is looked up once and the id reused for every material and frame.
int progressId() {
    static const int id = engine::Shader::propertyToId("_Progress");
    return id;
}

// What to add to a start time read on one clock so it reads the same elapsed time on the other.
double clockShift(const engine::Time& clocks, bool toUnscaled) {
    // With time 10 and unscaledTime 25, a start of 8 has run 2 seconds. Switching to unscaled adds
    // 15, giving 23, and 25 - 23 is still 2.
    const double difference = clocks.time - clocks.unscaledTime;
    return toUnscaled ? -difference : difference;
}

}  // namespace

void MaterialAnimator::declareFields(engine::Fields<MaterialAnimator>& f) {
    f.field("fadingRenderers", &MaterialAnimator::fadingRenderers)
        .field("curve", &MaterialAnimator::curve)
        .field("duration", &MaterialAnimator::duration)
        .field("disableOnCompletion", &MaterialAnimator::disableOnCompletion)
        .field("destroyOnCompletion", &MaterialAnimator::destroyOnCompletion)
        .field("playSound", &MaterialAnimator::playSound)
        .field("useUnscaledTime", &MaterialAnimator::useUnscaledTime);
    f.operation("open", &MaterialAnimator::open).operation("setIgnoreTimeScale", &MaterialAnimator::setIgnoreTimeScale);
}

double MaterialAnimator::currentTime() const {
    const engine::Time& clocks = gameObject().engine().time();
    return useUnscaledTime ? clocks.unscaledTime : clocks.time;
}

void MaterialAnimator::setIgnoreTimeScale(bool ignore) {
    // Needed because shifting again for the clock already in use would corrupt the start time.
    if (ignore == useUnscaledTime) return;
    if (startTime) *startTime += clockShift(gameObject().engine().time(), ignore);
    useUnscaledTime = ignore;
}

void MaterialAnimator::instanceMaterials() {
    if (materialsInstanced) return;
    // Later calls return early, so the renderers are enabled and their materials copied only on
    // the first one.
    materialsInstanced = true;
    for (const engine::Ref<engine::MeshRenderer>& entry : fadingRenderers) {
        engine::MeshRenderer* renderer = entry.get();
        if (!renderer) continue;
        renderer->setEnabled(true);
        renderer->materials();  // private copies, kept by the renderer
    }
}

void MaterialAnimator::open() {
    instanceMaterials();
    // Opening again during a run restarts it from the beginning.
    startTime = currentTime();
}

engine::Routine MaterialAnimator::animationRoutine() {
    // The routine may belong to the caller: stop when this component is gone.
    engine::Ref<MaterialAnimator> self(this);
    if (SoundPlayer* sound = playSound.get()) sound->play();
    instanceMaterials();
    // Local to the routine, so it runs independently of startTime and setIgnoreTimeScale cannot
    // reach it. The loop therefore compares the flag with its own copy and shifts the start
    // itself.
    double start = currentTime();
    bool unscaled = useUnscaledTime;
    while (true) {
        if (unscaled != useUnscaledTime) {
            start += clockShift(gameObject().engine().time(), useUnscaledTime);
            unscaled = useUnscaledTime;
        }
        // The first step happens before any wait, so the opening pose is set at once.
        if (!step(start)) {
            end();
            co_return;
        }
        co_await engine::waitEndOfFrame();
        // The object may have been destroyed during the wait, so this check must precede any use
        // of a member.
        if (!self) co_return;
    }
}

void MaterialAnimator::update() {
    if (startTime && !step(*startTime)) {
        // Cleared before end(), so the ending runs once per open() and is not repeated next frame.
        startTime.reset();
        end();
    }
}

bool MaterialAnimator::step(double start) {
    // No length: over at once (instead of dividing by zero).
    const double t = duration > 0.0f ? (currentTime() - start) / duration : 2.0;
    // Exactly 1 is still posed. With duration 2 and start 10, time 11 gives t = 0.5, time 12 gives
    // 1, and anything later ends the run.
    if (t > 1.0) return false;
    const float a = curve.evaluate(engine::mathf::clamp01(static_cast<float>(t)));
    for (const engine::Ref<engine::MeshRenderer>& entry : fadingRenderers) {
        engine::MeshRenderer* renderer = entry.get();
        if (!renderer) continue;
        // The materials it holds now (made private once, at the start); no copies here.
        for (const std::shared_ptr<engine::Material>& material : renderer->sharedMaterials()) {
            if (material) material->setFloat(progressId(), a);
        }
    }
    return true;
}

void MaterialAnimator::end() {
    for (const engine::Ref<engine::MeshRenderer>& entry : fadingRenderers) {
        // Empty references are skipped, so a renderer destroyed during the run does not stop the
        // rest from being hidden.
        if (engine::MeshRenderer* renderer = entry.get()) renderer->setEnabled(false);
    }
    if (disableOnCompletion) gameObject().setActive(false);
    // Comes last, after everything else that uses this object.
    if (destroyOnCompletion) engine::destroy(&gameObject());
}

}  // namespace game
