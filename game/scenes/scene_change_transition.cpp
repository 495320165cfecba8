/*
 * Animates the full-screen wipe by writing one number, the progress, into the image's material. A
 * start method records the start time, the start value and the target in `state`, and each step
 * recomputes the progress from the clock and that record until the run is over and `state` is
 * cleared. Nothing accumulates between steps, so stepping twice in one frame, from update() and
 * from performRoutine(), does not speed the wipe up. The material is the store of the current
 * progress, so a new run or a change of look carries on from what is on screen.
 */
#include "game/scenes/scene_change_transition.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"

namespace game {
namespace {

std::shared_ptr<engine::Material> wipe(int direction, const char* name) {
    auto material = std::make_shared<engine::Material>(SceneChangeTransition::kWipeShader);
    material->setName(name);
    material->setFloat(SceneChangeTransition::kDirection, static_cast<float>(direction));
    material->setFloat(SceneChangeTransition::kProgress, 1.0f);
    return material;
}

}  // namespace

void SceneChangeTransition::declareFields(engine::Fields<SceneChangeTransition>& f) {
    f.field("image", &SceneChangeTransition::image)
        .field("ignoreTimeScale", &SceneChangeTransition::ignoreTimeScale)
        .field("duration", &SceneChangeTransition::duration)
        .field("curve", &SceneChangeTransition::curve)
        .field("direction", &SceneChangeTransition::direction);
    f.operation("perform", &SceneChangeTransition::perform)
        .operation("performImmediately", &SceneChangeTransition::performImmediately)
        .operation("prepare", &SceneChangeTransition::prepare)
        .operation("setIgnoreTimeScale", &SceneChangeTransition::setIgnoreTimeScale)
        .operation("useStandardTransition", &SceneChangeTransition::useStandardTransition)
        .operation("useDungeonTransition", &SceneChangeTransition::useDungeonTransition);
}

void SceneChangeTransition::awake() {
    if (!standardTransition) standardTransition = wipe(0, "Standard Wipe");
    if (!dungeonTransition) dungeonTransition = wipe(kDungeonDirection, "Dungeon Wipe");
    // An image that has no wipe of its own takes the standard look in the authored direction.
    if (engine::Graphic* graphic = image.get(); graphic && !wipeMaterial()) setTransitionType(standardTransition, direction);
}

engine::Material* SceneChangeTransition::wipeMaterial() const {
    engine::Graphic* graphic = image.get();
    if (!graphic || !graphic->sharedMaterialPointer()) return nullptr;
    return graphic->sharedMaterialPointer().get();
}

void SceneChangeTransition::setTransitionType(const std::shared_ptr<engine::Material>& material, int newDirection) {
    direction = newDirection;
    engine::Graphic* graphic = image.get();
    if (!graphic || !material) return;
    // Read before the swap: the new material brings its own progress, and without this the wipe
    // would jump when the look changes in the middle of a run. The image gets a clone, so progress
    // written later does not reach the shared look.
    const float shown = progress();
    std::shared_ptr<engine::Material> copy = material->clone();
    copy->setFloat(kDirection, static_cast<float>(newDirection));
    copy->setFloat(kProgress, shown);
    graphic->setMaterial(std::move(copy));
}

float SceneChangeTransition::progress() const {
    const engine::Material* material = wipeMaterial();
    return material ? material->getFloat(kProgress) : 1.0f;
}

// An image reference that was never set is passed over silently; one that was set but yields no
// material is logged.
void SceneChangeTransition::setProgress(float value) {
    if (engine::Material* material = wipeMaterial()) {
        material->setFloat(kProgress, value);
    } else if (image.wasSet()) {
        engine::log::error("The scene wipe has no image to draw on", &gameObject());
    }
}

double SceneChangeTransition::clock() const {
    const engine::Time& t = engine::time();
    return ignoreTimeScale ? t.unscaledTime : t.time;
}

void SceneChangeTransition::perform(float target) {
    engine::log::info("Perform", &gameObject());
    gameObject().setActive(true);
    // The start lies 0.1 s ahead, so the elapsed time is negative at first and stepAnimation()
    // holds the curve's beginning until then.
    state = State{clock() + kPerformDelay, progress(), target};
}

void SceneChangeTransition::performImmediately(float target) {
    // Activation has to come before the step, because a step that reaches a target above 0.99
    // switches the object off again.
    gameObject().setActive(true);
    // Started long enough ago to be over at the next step, which is now.
    state = State{clock() - std::max(duration, 0.0f) - 1.0, target, target};
    stepAnimation();
}

engine::Routine SceneChangeTransition::performRoutine(float target) {
    // The object may be gone when the routine resumes, so the reference is tested again after the
    // wait, before any member is touched. A perform() during the run replaces `state`, and this
    // loop then lasts until that run ends.
    engine::Ref<SceneChangeTransition> self(this);
    gameObject().setActive(true);
    state = State{clock(), progress(), target};
    while (self && self->state) {
        co_await engine::waitEndOfFrame();
        if (!self) co_return;
        stepAnimation();
    }
}

void SceneChangeTransition::prepare() {
    // Without the reset a run in progress would overwrite this value at the next update().
    state.reset();
    setProgress(curve.evaluate(0));
}

void SceneChangeTransition::update() {
    if (state) stepAnimation();
}

void SceneChangeTransition::stepAnimation() {
    if (!state) return;
    const State s = *state;
    const double elapsed = clock() - s.startTime;
    // A duration of 0 or less has no middle: the target at once.
    const double t = duration > 0 ? elapsed / duration : (elapsed >= 0 ? 2.0 : 0.0);
    // Going from 1 to 0 over 0.6 s, a step at 0.3 s has t = 0.5; a blend of 0.5 there shows 0.5. A
    // blend of 0.99 gives 0.01, which is under the floor and shows as 0.
    if (t <= 1) {
        const float blend = curve.evaluate(static_cast<float>(std::max(t, 0.0)));
        float value = s.start + (s.target - s.start) * blend;
        if (value <= kCoveredFloor) value = 0;
        setProgress(std::clamp(value, 0.0f, 1.0f));
        return;
    }
    // The target is written as given, without the floor or the clamp of the steps before it.
    setProgress(s.target);
    state.reset();
    // Nothing covers the screen any more.
    if (s.target > 0.99f) gameObject().setActive(false);
}

}  // namespace game
