#pragma once
// DamageNumber: the number that floats up from an object hit for damage. `setup` writes the
// amount, colours it from yellow (the equipped weapon's least damage) to red (1.75 times its most)
// and sizes it by the amount. When it starts it picks a random diagonal and drifts from a unit
// offset towards a random distance along it, shaped by `animationCurve`, shown over the hit
// object's position through its WorldLabel. How it disappears is up to the template's own
// animations.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class WorldLabel;
}  // namespace engine

namespace game {

class GameState;
class ScaleAnimation;

class DamageNumber : public engine::Component {
public:
    static constexpr engine::Color kLowDamageColor{1.0f, 0.9215686f, 0.0156863f, 1.0f};
    static constexpr engine::Color kHighDamageColor{1.0f, 0.0f, 0.0f, 1.0f};

    // Settings (the template).
    float animationDuration = 0;  // seconds of game time; 0 or less: straight to the end
    engine::AnimationCurve animationCurve;
    float minDistance = 0;  // world units
    float maxDistance = 0;
    engine::Ref<engine::WorldLabel> label;          // when unset: the one on this object
    engine::Ref<ScaleAnimation> scaleAnimation;     // when unset: the one on this object
    const GameState* gameState = nullptr;           // for the equipped weapon

    // State.
    engine::Vector3 startingPosition;  // world position of the hit object

    void setup(float damageNumber, const engine::Vector3& position);

    engine::Vector3 startingOffset() const { return startingOffset_; }
    engine::Vector3 targetOffset() const { return targetOffset_; }
    engine::Vector3 currentOffset() const { return currentOffset_; }
    double timeStarted() const { return timeStarted_; }

    void start() override;
    void update() override;

    static void declareFields(engine::Fields<DamageNumber>& f);

private:
    engine::WorldLabel* findLabel() const;
    void follow();

    engine::Vector3 startingOffset_;
    engine::Vector3 targetOffset_;
    engine::Vector3 currentOffset_;
    double timeStarted_ = 0;
};

}  // namespace game
