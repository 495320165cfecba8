/*
 * Decides each frame whether the enemy is engaged and passes the result on: to the movement as a
 * target to follow, to listeners as gained or lost strong aggro, and to the player state as a
 * token. hasAggro_ carries last frame's answer into the next update, where it widens the search
 * radius and marks the moment of engagement. Animation states arrive separately and hold or
 * release the movement stops. onDisable() unwinds all of this.
 */
#include "game/enemies/enemy_aggro.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/enemies/animation_listening.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_movement.h"
#include "game/enemies/enemy_sounds.h"
#include "game/enemies/hiding_state.h"
#include "game/enemies/sibling.h"
#include "game/player/boy.h"
#include "game/player/player_state.h"

namespace game {

void EnemyAggro::declareFields(engine::Fields<EnemyAggro>& f) {
    f.field("aggroable", &EnemyAggro::aggroable)
        .field("enemy", &EnemyAggro::enemy)
        .field("playerSearchRadius", &EnemyAggro::playerSearchRadius)
        .field("triggerSurprise", &EnemyAggro::triggerSurprise)
        .field("ignoreLostAggro", &EnemyAggro::ignoreLostAggro)
        .field("attackTarget", &EnemyAggro::attackTarget);
    // Callable by name from data; each callToAggro needs a matching cancelCallToAggro, or the
    // enemy stays weakly engaged.
    f.operation("callToAggro", &EnemyAggro::callToAggro).operation("cancelCallToAggro", &EnemyAggro::cancelCallToAggro);
}

engine::GameObject* EnemyAggro::currentAttackTarget() const {
    if (engine::GameObject* target = attackTarget.get()) return target;
    Boy* boy = Boy::instance();
    return boy ? &boy->gameObject() : nullptr;
}

float EnemyAggro::distanceToPlayer() const {
    engine::GameObject* target = currentAttackTarget();
    // 1000 stands for "no target", so callers comparing distances see it as far away without a
    // null check.
    if (!target) return kNoTargetDistance;
    return (target->transform().position() - transform().position()).magnitude();
}

float EnemyAggro::stateBasedSearchRadius() const {
    // With a radius of 10, an idle enemy ignores a target 12 away, but an engaged one keeps it
    // until 15. Weak aggro widens the radius too: called at distance 12, the enemy turns to strong
    // aggro on the next update.
    return playerSearchRadius * (hasAggro_ ? kEngagedRadiusFactor : 1.0f);
}

bool EnemyAggro::isCloseToPlayer() const {
    engine::GameObject* target = currentAttackTarget();
    if (!target) return false;
    float height = std::abs(target->transform().position().y - transform().position().y);
    // The distance is fully three-dimensional and the height test comes on top of it. Both limits
    // are exclusive, so a target exactly 6 above is out of reach.
    return distanceToPlayer() < stateBasedSearchRadius() && height < kMaxHeightDifference;
}

EnemyMovement* EnemyAggro::movement() const {
    Enemy* hub = enemy.get();
    return hub ? hub->movement.get() : nullptr;
}

void EnemyAggro::listenToAnimation() {
    Enemy* hub = enemy.get();
    listenTo(listeningTo_, hub ? hub->animation.get() : nullptr, this);
}

void EnemyAggro::onEnable() { listenToAnimation(); }

void EnemyAggro::start() { listenToAnimation(); }

void EnemyAggro::update() {
    listenToAnimation();  // the hub may have been set after this was switched on
    engine::GameObject* target = currentAttackTarget();
    Enemy* hub = enemy.get();
    if (!target || !hub) return;

    const bool strong = aggroable && isCloseToPlayer();
    const bool engaged = strong || weakAggroCount > 0;
    if (EnemyMovement* steering = movement()) steering->following = engaged ? target : nullptr;

    // Relies on hasAggro_ still holding last frame's value, so it must run before the assignments
    // below; that makes the reaction happen once per engagement, weak or strong.
    if (engaged && !hasAggro_) {
        if (HidingState* hiding = sibling<HidingState>(hub->hiding)) hiding->show();
        EnemyAnimation* animation = hub->animation.get();
        if (triggerSurprise && animation) {
            // No sound is played on this path, because onAnimationState() plays it when the
            // surprised state is entered; playing it here as well would double it.
            animation->triggerSurprised();
        } else if (EnemySounds* sounds = hub->sounds.get()) {
            sounds->playSurprised();
        }
    }

    if (strong) {
        if (!hasStrongAggro) {
            // Both flags are set before notifying, so a listener that asks hasAggro() already gets
            // true.
            hasStrongAggro = true;
            hasAggro_ = true;
            callbacks_.notify([this](Callback& listener) { listener.onGotAggro(*this); });
        }
        hasAggro_ = true;
    } else {
        // Losing strong aggro while a weak call remains still tells listeners of the loss, but
        // keeps the enemy engaged and its token held.
        hasAggro_ = weakAggroCount > 0;
        loseStrongAggro();
    }
    updateToken(*target);
}

void EnemyAggro::loseStrongAggro() {
    // Runs on each update without strong aggro and again from onDisable(); this guard reduces
    // those calls to one notification per loss.
    if (!hasStrongAggro) return;
    hasStrongAggro = false;
    // ignoreLostAggro mutes only the message. The flag is already cleared, so the next gain is
    // reported again.
    if (!ignoreLostAggro) callbacks_.notify([this](Callback& listener) { listener.onLostAggro(*this); });
}

void EnemyAggro::updateToken(engine::GameObject& target) {
    if (!hasAggro_) {
        returnToken();
        return;
    }
    // One token per engagement: without this check every engaged frame would add another and only
    // the last could be returned.
    if (playerAggroToken != 0) return;
    Boy* boy = target.getComponent<Boy>();
    PlayerState* state = boy ? boy->playerState.get() : nullptr;
    // A target may carry the PlayerState itself instead of through a Boy; one with neither is
    // fought without a token.
    if (!state) state = target.getComponent<PlayerState>();
    if (!state) return;
    playerAggroToken = state->addAggro();
    tokenHolder_ = state;
}

void EnemyAggro::returnToken() {
    if (playerAggroToken == 0) return;
    // The token goes back to the state that issued it, not to the current target's; if that state
    // is gone, the number is simply forgotten.
    if (PlayerState* state = tokenHolder_.get()) state->endAggro(playerAggroToken);
    playerAggroToken = 0;
    tokenHolder_ = nullptr;
}

void EnemyAggro::onAnimationState(bool enter, int32_t state) {
    Enemy* hub = enemy.get();
    EnemyAnimation* animation = hub ? hub->animation.get() : nullptr;
    if (!animation) return;
    MovementInhibit* stop = nullptr;
    if (state == animation->surprisedState.value) {
        if (enter) {
            if (EnemySounds* sounds = hub->sounds.get()) sounds->playSurprised();
        }
        stop = &surprisedStop_;
    } else if (state == animation->attackState.value) {
        // Being surprised stops movement, while attacking stops only rotation, hence two separate
        // holds.
        stop = &attackTurnStop_;
    }
    if (!stop) return;
    if (enter) {
        stop->hold(movement());
    } else {
        stop->release();
    }
}

void EnemyAggro::releaseStops() {
    surprisedStop_.release();
    attackTurnStop_.release();
}

void EnemyAggro::onDisable() {
    // Once unsubscribed, no report of leaving a state can arrive, so the stops must be released by
    // hand next. Listeners are told last and find hasAggro() false and the token returned.
    // weakAggroCount is kept, so an enemy still called to aggro engages again when switched back
    // on.
    stopListening(listeningTo_, this);
    releaseStops();
    hasAggro_ = false;
    returnToken();
    loseStrongAggro();
}

}  // namespace game
