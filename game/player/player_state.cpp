/*
 * Keeps a combat flag in step with the list of outstanding aggro tokens and passes each change to
 * the music. start() fills unset references, subscribes this component to the boy's animation and
 * health, and applies the first sword display. From then on update() polls the tokens, while
 * animation events decide when the display is refreshed. The sword flag also gates targeting and
 * the charge attack, so a bare write to hasSword has no effect on them until updateSwordDisplay()
 * next runs.
 */
#include "game/player/player_state.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/scene.h"
#include "engine/math/random.h"
#include "game/audio/music_controller.h"
#include "game/player/boy.h"
#include "game/player/player_sounds.h"
#include "game/player/player_targeting.h"

namespace game {

int32_t PlayerState::addAggro() {
    // The token is not checked against those already out. Two equal tokens are still two entries,
    // and endAggro() takes out one per call, so the count stays right.
    const int32_t token = engine::sharedRandom().range(1, 2147483647);
    aggroTokens.push_back(token);
    return token;
}

void PlayerState::endAggro(int32_t token) {
    auto found = std::find(aggroTokens.begin(), aggroTokens.end(), token);
    if (found != aggroTokens.end()) aggroTokens.erase(found);
}

// While autoUpdateCombatMode is set, the next update() replaces this with what the tokens say; a
// forced mode lasts only with that flag off.
void PlayerState::setCombatMode(bool inCombat) {
    if (inCombat) {
        enterCombatMode();
    } else {
        exitCombatMode();
    }
}

void PlayerState::enterCombatMode() {
    // update() calls this every frame while tokens are out, so the early return is what limits the
    // music call to the moment of change.
    if (inCombatMode_) return;
    inCombatMode_ = true;
    if (auto* music = musicController.get()) music->setInCombat(true);
}

void PlayerState::exitCombatMode() {
    if (!inCombatMode_) return;
    inCombatMode_ = false;
    if (auto* music = musicController.get()) music->setInCombat(false);
}

void PlayerState::updateSwordDisplay() {
    if (auto* sword = swordObject.get()) sword->setActive(hasSword);
    if (auto* sheathed = sheathedSwordObject.get()) sheathed->setActive(false);
    if (Boy* owner = boy.get()) {
        if (auto* targeting = owner->targeting.get()) targeting->setEnabled(hasSword);
        if (auto* charge = owner->chargeAttack.get()) charge->setChargeAllowed(hasSword);
    }
    // Sent even when the flag has not changed: the flag starts false, so exitCombatMode() would
    // return early and the controller would not hear the initial state from it.
    if (auto* music = musicController.get()) music->setInCombat(inCombatMode_);
}

void PlayerState::setHasSword(bool carries) {
    hasSword = carries;
    updateSwordDisplay();
}

void PlayerState::onAnimationEvent(PlayerAnimation::AnimationEvent eventType) {
    using E = PlayerAnimation::AnimationEvent;
    switch (eventType) {
        case E::sheathEnd:
        case E::unsheathEnd:
            updateSwordDisplay();
            break;
        case E::sheathed:
            updateSwordDisplay();
            if (Boy* owner = boy.get()) {
                if (auto* sounds = owner->sounds.get()) {
                    // One event serves both directions, so the combat flag tells them apart: in
                    // combat the sword is coming out, otherwise it is going away.
                    if (inCombatMode_) {
                        sounds->playSwordDraw();
                    } else {
                        sounds->playSwordSleathe();
                    }
                }
            }
            break;
        default:
            break;
    }
}

void PlayerState::onDeath(Damageable&) {
    if (auto* music = musicController.get()) music->onDeath();
}

void PlayerState::start() {
    if (!boy) boy = getComponent<Boy>();
    if (!musicController) musicController = gameObject().scene().findObjectOfType<MusicController>();
    // The boy must be resolved before this point, because both subscriptions are reached through
    // him.
    if (Boy* owner = boy.get()) {
        if (auto* animation = owner->animation.get()) animation->registerCallback(this);
        if (auto* health = owner->health.get()) health->registerCallback(this);
    }
    updateSwordDisplay();
}

void PlayerState::update() {
    if (!autoUpdateCombatMode) return;
    if (aggroTokens.empty()) {
        exitCombatMode();
    } else {
        enterCombatMode();
    }
}

void PlayerState::declareFields(engine::Fields<PlayerState>& f) {
    f.field("boy", &PlayerState::boy)
        .field("swordObject", &PlayerState::swordObject)
        .field("sheathedSwordObject", &PlayerState::sheathedSwordObject)
        .field("musicController", &PlayerState::musicController)
        .field("hasSword", &PlayerState::hasSword)
        .field("autoUpdateCombatMode", &PlayerState::autoUpdateCombatMode);
    f.operation("setHasSword", &PlayerState::setHasSword)
        .operation("setCombatMode", &PlayerState::setCombatMode)
        .operation("enterCombatMode", &PlayerState::enterCombatMode)
        .operation("exitCombatMode", &PlayerState::exitCombatMode);
}

}  // namespace game
