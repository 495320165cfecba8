/*
 * Switches an enemy's parts off and on as it leaves and enters the culling volume. becomeVisible
 * and becomeInvisible both end in setAwake, which does the switching, and start uses the same path
 * to put an unreported enemy to sleep. The stopped animator is remembered between the two calls,
 * so that waking or destruction can restart exactly that one.
 */
#include "game/enemies/enemy_culling.h"

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation.h"
#include "game/enemies/enemy_movement.h"
#include "game/enemies/life_state.h"
#include "game/enemies/sibling.h"

namespace game {

// An enemy without a life state counts as alive.
bool EnemyCulling::isDead() const {
    const LifeState* life = sibling<LifeState>(health);
    return life && life->isDead();
}

engine::Animator* EnemyCulling::animator() const {
    const EnemyMovement* m = movement.get();
    const Enemy* hub = m ? m->enemy.get() : nullptr;
    const EnemyAnimation* animation = hub ? hub->animation.get() : nullptr;
    return animation ? animation->animator.get() : nullptr;
}

void EnemyCulling::start() {
    if (EnemyMovement* m = movement.get()) {
        // Must come before becomeInvisible below, as setAwake can only switch off a behaviour it
        // already knows.
        if (const Enemy* hub = m->enemy.get()) circleAndCharge = sibling<engine::Component>(hub->circleAndCharge);
    }
    if (!reported_) becomeInvisible();
}

void EnemyCulling::becomeInvisible() {
    reported_ = true;
    setAwake(false);
}

void EnemyCulling::becomeVisible() {
    // Set before the check for death, so start sees that a report came even if it changed nothing.
    reported_ = true;
    if (isDead()) return;
    setAwake(true);
}

void EnemyCulling::setAwake(bool awake) {
    visible_ = awake;
    if (EnemyMovement* m = movement.get()) m->setEnabled(awake);
    if (engine::Component* behaviour = circleAndCharge.get()) behaviour->setEnabled(awake);
    if (engine::GameObject* range = attackRangeObject.get()) range->setActive(awake);
    if (engine::GameObject* search = playerSearchObject.get()) search->setActive(awake);
    // Most of what a sleeping enemy would still cost a frame is its animator's evaluation.
    if (!awake) {
        engine::Animator* playing = animator();
        // An animator that something else had already disabled is not remembered, so waking leaves
        // it off. A dead enemy's animator keeps running. On a second sleep in a row the animator
        // is already off and the remembered one stays.
        if (playing && playing->enabled() && !isDead()) {
            playing->setEnabled(false);
            stoppedAnimator_ = playing;
        }
    } else if (engine::Animator* stopped = stoppedAnimator_.get()) {
        // Forgotten once used, so a repeated wake does not enable an animator that was disabled in
        // the meantime.
        stoppedAnimator_ = nullptr;
        stopped->setEnabled(true);
    }
}

void EnemyCulling::onDestroy() {
    // A model that outlives the enemy (detached to finish dying) plays on.
    engine::Animator* stopped = stoppedAnimator_.get();
    // An animator still under this enemy is left stopped, as it goes with the enemy.
    if (stopped && !stopped->transform().isChildOf(transform())) stopped->setEnabled(true);
    stoppedAnimator_ = nullptr;
}

void EnemyCulling::declareFields(engine::Fields<EnemyCulling>& f) {
    f.field("movement", &EnemyCulling::movement)
        .field("attackRangeObject", &EnemyCulling::attackRangeObject)
        .field("playerSearchObject", &EnemyCulling::playerSearchObject);
    f.operation("becomeVisible", &EnemyCulling::becomeVisible).operation("becomeInvisible", &EnemyCulling::becomeInvisible);
}

}  // namespace game
