/*
 * Dresses a damage number and moves it over the spot of the hit. setup is called by whoever
 * creates the number and fixes its text, colour, target size and position; start then draws the
 * random drift and notes the time. From there update blends between the two offsets each frame.
 * All three finish with follow, which passes the sum of position and current offset to the label.
 */
#include "game/physics/damage_number.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/ui/world_label.h"
#include "game/foundation/scale_animation.h"
#include "game/state/game_state.h"
#include "game/state/general_number_format.h"
#include "game/state/weapon.h"

namespace game {

void DamageNumber::declareFields(engine::Fields<DamageNumber>& f) {
    f.field("animationDuration", &DamageNumber::animationDuration)
        .field("animationCurve", &DamageNumber::animationCurve)
        .field("minDistance", &DamageNumber::minDistance)
        .field("maxDistance", &DamageNumber::maxDistance)
        .field("label", &DamageNumber::label)
        .field("scaleAnimation", &DamageNumber::scaleAnimation)
        .field("gameState", &DamageNumber::gameState);
}

engine::WorldLabel* DamageNumber::findLabel() const {
    // Asks whether a label was ever set, not whether it still exists: one that was set and later
    // destroyed gives none, without falling back to this object's own.
    return label.wasSet() ? label.get() : getComponent<engine::WorldLabel>();
}

void DamageNumber::setup(float damageNumber, const engine::Vector3& position) {
    // Yellow at the weapon's least damage, red from 1.75 times its most (yellow without a weapon).
    float t = 0.0f;
    if (gameState) {
        if (const Weapon* weapon = engine::mutableAsset(*gameState).getEquippedWeapon()) {
            // With a weapon of 4 to 8 damage the scale runs from 4 to 14, so a hit of 9 gives 0.5,
            // halfway between the two colours.
            t = engine::mathf::inverseLerp(static_cast<float>(weapon->minAttackDamage),
                                           static_cast<float>(weapon->maxAttackDamage) * 1.75f, damageNumber);
        }
    }
    if (engine::WorldLabel* shown = findLabel()) {
        shown->setText(formatGeneral(damageNumber));
        shown->setColor(engine::Color::lerp(kLowDamageColor, kHighDamageColor, t));
    }
    ScaleAnimation* grow = scaleAnimation.wasSet() ? scaleAnimation.get() : getComponent<ScaleAnimation>();
    if (grow) {
        // Ends up between 0.75 and 1.5: 30 damage is raised to 0.5 and gives 0.75, 100 gives 1.25,
        // and 200 is cut to 1.25 and gives 1.5.
        const float s = engine::mathf::clamp(damageNumber / 100.0f, 0.5f, 1.25f) + 0.25f;
        grow->toValue = engine::Vector3(s, s, s);
    }
    // Copied once and not updated afterwards, so the number stays where the hit happened even if
    // the object moves on.
    startingPosition = position;
    follow();
}

void DamageNumber::start() {
    engine::Random& random = engine::sharedRandom();
    // Each axis draws its own sign and, below, its own distance. Signs + and - with distances 1
    // and 3 drift from (1, -1, 0) to (1, -3, 0), so the path need not be an exact diagonal.
    const float sx = random.range(0, 2) == 0 ? -1.0f : 1.0f;
    const float sy = random.range(0, 2) == 0 ? -1.0f : 1.0f;
    const float r1 = random.range(minDistance, maxDistance);
    const float r2 = random.range(minDistance, maxDistance);
    startingOffset_ = engine::Vector3(sx, sy, 0.0f);
    targetOffset_ = engine::Vector3(sx * r1, sy * r2, 0.0f);
    currentOffset_ = startingOffset_;
    timeStarted_ = engine::time().time;
    follow();
}

void DamageNumber::update() {
    // Subtracted as doubles and narrowed only afterwards, which keeps short intervals exact late
    // in a long session.
    const double elapsed = engine::time().time - timeStarted_;
    // A duration of 0 or less would divide by zero: such a number is at its end at once.
    const float progress = animationDuration > 0.0f ? static_cast<float>(elapsed / animationDuration) : 1.0f;
    // Progress is not capped here: after the duration has passed, values above 1 go to the curve
    // as they are.
    currentOffset_ = engine::Vector3::lerp(startingOffset_, targetOffset_, animationCurve.evaluate(progress));
    follow();
}

void DamageNumber::follow() {
    if (engine::WorldLabel* shown = findLabel()) shown->setWorldPoint(startingPosition + currentOffset_);
}

}  // namespace game
