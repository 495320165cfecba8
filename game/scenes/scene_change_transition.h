#pragma once
// SceneChangeTransition: the full-screen wipe around a scene change. Its image's material holds
// the wipe's progress in "_Progress" (0: the screen fully covered, 1: the scene fully visible)
// and its look in "_Direction"; the backend draws the wipe from them. The object is active only
// while the wipe covers any part of the screen.
//
// An animation runs from the progress the material holds to a target over `duration` seconds of
// the real clock (ignoreTimeScale) or the game clock, shaped by `curve`; values at or below 1/60
// show as 0, so the cover closes fully. A duration of 0 or less reaches the target at once.
#include <memory>
#include <optional>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "game/foundation/ignore_time_scale.h"

namespace engine {
class Graphic;
class Material;
}  // namespace engine

namespace game {

class SceneChangeTransition : public engine::Component, public IgnoreTimeScale {
public:
    static constexpr const char* kProgress = "_Progress";
    static constexpr const char* kDirection = "_Direction";
    // The shader the backend draws wipes with.
    static constexpr const char* kWipeShader = "UI/SceneWipe";
    // The direction of the dungeon look: a ring closing on the centre.
    static constexpr int kDungeonDirection = 4;
    static constexpr float kCoveredFloor = 1.0f / 60.0f;
    static constexpr float kPerformDelay = 0.1f;

    struct State {
        double startTime = 0;  // clock reading at which the animation starts
        float start = 0;       // progress at the start
        float target = 0;      // progress to reach
    };

    engine::Ref<engine::Graphic> image;
    bool ignoreTimeScale = false;
    float duration = 0.6f;
    engine::AnimationCurve curve = engine::AnimationCurve::easeInOut(0, 0, 1, 1);
    // The two looks (made when the transition wakes if code has set none).
    std::shared_ptr<engine::Material> standardTransition;
    std::shared_ptr<engine::Material> dungeonTransition;
    std::optional<State> state;
    int direction = 0;

    // Animates to `target`, starting 0.1 s from now.
    void perform(float target);
    // Jumps to `target`.
    void performImmediately(float target);
    // Animates to `target` from now, stepping after all drawing; finishes when it is reached.
    engine::Routine performRoutine(float target);
    // Clears any animation and shows the curve's value at its start.
    void prepare();
    // The image gets its own copy of `material`, with "_Direction" set to `direction`.
    void setTransitionType(const std::shared_ptr<engine::Material>& material, int newDirection);
    void useStandardTransition() { setTransitionType(standardTransition, 0); }
    void useDungeonTransition() { setTransitionType(dungeonTransition, kDungeonDirection); }
    void setIgnoreTimeScale(bool ignore) override { ignoreTimeScale = ignore; }

    // What the image's material holds (1 without an image: nothing covers).
    float progress() const;
    // One step of the animation on the chosen clock.
    void stepAnimation();

    void awake() override;
    void update() override;

    static void declareFields(engine::Fields<SceneChangeTransition>& f);

private:
    double clock() const;
    void setProgress(float value);
    engine::Material* wipeMaterial() const;
};

}  // namespace game
