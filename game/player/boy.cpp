/*
 * Turns outside events into changes on the player's parts. On start it registers with its health,
 * pickup probe and animation, whose callbacks then drive hit flashes, knock-back, item collection
 * and the swipe input switch, while the frame update handles slide effects, falls and the position
 * check. The controls hang on one shared token list that must be empty before they are switched
 * on, so several callers can hold the boy still without undoing each other. Parts are reached
 * through references tested before use, so a character lacking some of them still runs.
 */
#include "game/player/boy.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/platform/analytics.h"
#include "engine/ui/button.h"
#include "game/foundation/vector_operations.h"
#include "game/physics/levitating.h"
#include "game/player/death_screen_ui.h"
#include "game/player/player_dpad_movement.h"
#include "game/player/player_pickup.h"
#include "game/player/player_sounds.h"
#include "game/player/player_state.h"
#include "game/player/player_swipe_movement.h"
#include "game/player/player_tap_to_attack.h"
#include "game/player/player_targeting.h"
#include "game/player/player_three_step_attack.h"
#include "game/state/game_state.h"
#include "game/state/game_state_player.h"
#include "game/state/pickup_type.h"
#include "game/state/resource_type.h"
#include "game/state/weapon.h"

namespace game {

namespace {

// Function-local, so the slot is built on first use and does not depend on static initialisation
// order. It is returned by reference because both instance() and start() write to it.
engine::Ref<Boy>& cachedInstance() {
    static engine::Ref<Boy> instance;
    return instance;
}

// (1.5, 0, -3) gives "(1.5, 0.0, -3.0)". Very large coordinates are cut off at the buffer's end
// instead of overrunning it.
std::string oneDecimal(const engine::Vector3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return text;
}

}  // namespace

// Searches the scene only while the cache is empty and an engine is running. A search that finds
// nothing leaves the cache empty, so the next call tries again; callers must expect nullptr.
Boy* Boy::instance() {
    engine::Ref<Boy>& cached = cachedInstance();
    if (!cached && engine::Engine::hasCurrent()) cached = engine::Engine::current().scene().findObjectOfType<Boy>();
    return cached.get();
}

void Boy::findInstance() {
    Boy* boy = instance();
    engine::log::info("Player instance: " + (boy ? boy->name() : std::string("null")), boy ? &boy->gameObject() : nullptr);
}

// --- movement tokens ---

int32_t Boy::disableMovement(engine::Component* caller) {
    // Tokens start at 1, so the default value 0 of a ToggleToken is never handed out.
    const int32_t token = engine::sharedRandom().range(1, 2147483647);
    disableMovementTokens.push_back(ToggleToken{engine::Ref<engine::Component>(caller), token});
    updateMovementDisability();
    return token;
}

// Returning one token frees the controls only if it was the last: with 17 and 42 held, giving back
// 17 leaves 42 in the list and the controls stay off. The loop must end right after the erase,
// which invalidates the iterator.
void Boy::enableMovement(int32_t token) {
    for (auto entry = disableMovementTokens.begin(); entry != disableMovementTokens.end(); ++entry) {
        if (entry->value == token) {
            disableMovementTokens.erase(entry);
            updateMovementDisability();
            return;
        }
    }
    // An unknown token changes nothing; the listing that follows shows which ones are still held
    // and by whom.
    engine::log::error("Enabling movement with unregistered token " + std::to_string(token), &gameObject());
    printMovementDisableTokens();
}

// The caller's optional records whether it holds a token, so repeating the same request neither
// piles up tokens nor returns one twice.
void Boy::setMovementDisabled(bool disable, std::optional<int32_t>& token, engine::Component* caller) {
    if (disable && !token) {
        token = disableMovement(caller);
    } else if (!disable && token) {
        // Copied first because token refers to the caller's own field, which the reset empties.
        const int32_t held = *token;
        token.reset();
        enableMovement(held);
    }
}

// Accepts null so that callers can pass the result of get() directly.
void Boy::setControlEnabled(engine::Component* component, bool enabled) {
    if (component) component->setEnabled(enabled);
}

// Works out each control's state from the list instead of toggling it, so it can be called at any
// moment; the death sequence uses it to restore the controls after a revive.
void Boy::updateMovementDisability() {
    // Keeps the heading but drops the speed to 0, since the movement component may be switched off
    // below and could then no longer stop the body. This happens when tokens are returned, too.
    if (auto* body = levitating.get()) body->setMovement(body->getAngle(), 0);
    const bool free = disableMovementTokens.empty();
    setControlEnabled(movement.get(), free);
    setControlEnabled(attack.get(), free);
    // The charge control is told whether charging is allowed; its component is not switched off
    // here like the others.
    if (auto* charge = chargeAttack.get()) charge->setChargeAllowed(free);
    setControlEnabled(tapAttack.get(), free);
}

void Boy::resetMovement() {
    if (auto* swipe = movement.get()) swipe->resetInput(true);
    // The press movement forgets its finger; the swipe movement's reset has already stopped it.
    if (auto* press = pressMovement.get()) press->resetInput();
}

void Boy::printMovementDisableTokens() const {
    engine::log::info("Boy movement disable tokens: " + std::to_string(disableMovementTokens.size()), &gameObject());
    for (size_t i = 0; i < disableMovementTokens.size(); ++i) {
        const ToggleToken& entry = disableMovementTokens[i];
        // A token whose owner is gone is listed as "null" but still blocks the controls until it
        // is returned.
        engine::Component* owner = entry.owner.get();
        engine::log::info(std::to_string(i) + ") Token: " + std::to_string(entry.value) +
                              ", Owner: " + (owner ? owner->name() : std::string("null")),
                          owner ? &owner->gameObject() : nullptr);
    }
}

// --- health ---

void Boy::refreshHealthBar() {
    PlayerLevel* level = levelManager.get();
    const Damageable* hearts = health.get();
    if (!level || !hearts) return;
    HealthBarDisplay* bar = level->healthBar();
    if (!bar) return;
    // The casts drop fractions, so a partly lost heart shows as empty: maximum 300 and health 250
    // give show(3, 2).
    bar->show(static_cast<int>(hearts->maxHealth / 100), static_cast<int>(hearts->health() / 100));
}

// Shifts maximum and current health by the same amount, keeping the number of missing hearts: 200
// of 300 with a change of 100 becomes 300 of 400. A negative change lowers both.
void Boy::changeMaxHealth(int change) {
    if (auto* hearts = health.get()) {
        hearts->maxHealth += static_cast<float>(change);
        hearts->setHealth(hearts->health() + static_cast<float>(change));
    }
    refreshHealthBar();
}

// Leaves the boy where he is when the level has no checkpoint, unlike returnToSafety().
void Boy::goToCheckpoint() {
    PlayerLevel* level = levelManager.get();
    if (!level) return;
    if (std::optional<engine::Vector3> checkpoint = level->currentCheckpointPosition()) transform().setPosition(*checkpoint);
}

void Boy::returnToSafety() {
    PlayerLevel* level = levelManager.get();
    std::optional<engine::Vector3> checkpoint = level ? level->currentCheckpointPosition() : std::nullopt;
    // Without a checkpoint the boy would stay below the level and be hurt every frame.
    transform().setPosition(checkpoint ? *checkpoint : levelStartPosition);
}

// The push carries only an origin and a strength, so the force applied is worked out from where
// the boy stands now. Lighter pushes move him without the animation.
void Boy::pushback(const engine::Vector3& from, float force) {
    const Pushback push{from, force};
    if (auto* body = levitating.get()) body->addForce(push.forceAt(transform().position()));
    if (push.isHeavy()) {
        if (auto* anim = animation.get()) anim->triggerPushback();
    }
}

void Boy::showFootSlide(bool show) {
    for (const auto& effect : footSlideEffects) {
        if (auto* particles = effect.get()) particles->setEmissionEnabled(show);
    }
}

void Boy::onDamage(Damageable&, float amount, const Pushback& push, std::span<const Damageable::Effect> effects) {
    // A hit of 0 spawns no effect, yet the flash, health bar and push handling below still run for
    // it.
    if (amount > 0 && hitEffect) {
        if (engine::GameObject* effect = engine::instantiate(*hitEffect, gameObject().scene())) {
            effect->transform().setPositionAndRotation(transform().position(), engine::Quaternion::identity());
            effect->setActive(true);
        }
    }
    // A stunning hit skips the usual damage sound.
    const bool stuns = std::find(effects.begin(), effects.end(), Damageable::Effect::stun) != effects.end();
    if (!stuns) {
        if (auto* voice = sounds.get()) voice->playDamaged();
    }
    for (const auto& entry : damageFlashes) {
        if (WhiteFlash* flash = entry.get()) {
            // Amounts under 0.01 count as harmless and flash white, larger ones red. The material
            // is chosen anew for each hit, before the flash starts.
            flash->whiteMaterial = amount < 0.01f ? whiteFlashMaterial : redFlashMaterial;
            flash->setWhite(0.2f);
        }
    }
    refreshHealthBar();
    // A force of 1 or less does not move the boy, but the knock-back animation on the next line is
    // triggered for every reported hit.
    if (push.force > 1) pushback(push.origin, push.force);
    if (auto* anim = animation.get()) anim->triggerPushback();
}

// --- pickups ---

void Boy::onProbeEnter(LayerProbe&, engine::Collider& other) {
    // Colliders without a PlayerPickup on their own object are ignored.
    if (auto* pickup = other.gameObject().getComponent<PlayerPickup>()) onEnterPickup(*pickup);
}

// Runs the pickup's own reaction first, then whichever rewards match its type, then the particles,
// and removes the object last. A disabled pickup is left untouched in the scene.
void Boy::onEnterPickup(PlayerPickup& pickup) {
    if (!pickup.pickupEnabled()) return;
    pickup.onPickUp();
    const PickupType* kind = pickup.pickupType();
    // Types are compared by address, not content. The null test matters: without it, a pickup with
    // no type would match a heartPickup that was left unset.
    if (kind && kind == heartPickup) {
        if (auto* hearts = health.get()) hearts->regainHealth(100);
        refreshHealthBar();
    }
    if (kind && kind == weaponBlueprint && gameState) {
        // The progress store is the one asset that changes while the game runs.
        if (const Weapon* weapon = pickup.blueprintWeapon()) const_cast<GameState*>(gameState)->player().setWeaponUnlocked(*weapon, true);
    }
    if (kind && kind->hasResource) {
        PlayerLevel* level = levelManager.get();
        if (PlayerInventory* inventory = level ? level->inventory() : nullptr) {
            // A pickup with a count of 0 or less still yields one unit; a count of 5 yields five.
            inventory->didCollectResources(kind->hasResource, std::max(pickup.count(), 1), true, transform().position());
        }
    }
    if (auto* particles = pickupParticles.get()) {
        // At the pickup itself, which need not sit where its root does.
        if (auto* own = dynamic_cast<engine::Component*>(&pickup)) {
            particles->transform().setPosition(own->transform().position());
        } else if (engine::GameObject* root = pickup.pickupRoot()) {
            particles->transform().setPosition(root->transform().position());
        }
        particles->play();
    }
    // Comes last because the steps above still read the pickup and its root.
    if (engine::GameObject* root = pickup.pickupRoot()) engine::destroy(root);
}

// --- animation ---

void Boy::onAnimationEvent(PlayerAnimation::AnimationEvent eventType) {
    // Only the switch: setEnableInput would also forget the finger, and one held through the
    // knock-back must walk the boy again when it ends.
    if (eventType == PlayerAnimation::AnimationEvent::pushbackStart) {
        if (auto* swipe = movement.get()) swipe->enableInput = false;
    } else if (eventType == PlayerAnimation::AnimationEvent::pushbackEnd) {
        if (auto* swipe = movement.get()) swipe->enableInput = true;
    }
}

// --- frame ---

void Boy::start() {
    engine::setTargetFrameRate(60);
    if (auto* hearts = health.get()) hearts->registerCallback(this);
    showFootSlide(false);
    refreshHealthBar();
    if (auto* probe = pickupsProbe.get()) probe->registerCallback(this);
    if (auto* anim = animation.get()) anim->registerCallback(this);
    // The boy that starts latest becomes the singleton, replacing whatever an earlier lookup had
    // cached.
    cachedInstance() = this;
    if (PlayerLevel* level = levelManager.get()) {
        if (DeathScreenUI* screen = level->deathScreen()) {
            if (engine::Button* button = screen->reviveButton.get()) {
                // The listener captures a Ref, not a bare pointer, so a press after the boy is
                // gone does nothing. It only raises a flag, which the death sequence polls each
                // frame.
                engine::Ref<Boy> self(this);
                button->onClick().addListener([self] {
                    if (Boy* boy = self.get()) boy->revived = true;
                });
            }
        }
    }
    levelStartPosition = transform().position();
    lastPosition = levelStartPosition;
    // The limit is relative to the start: a boy starting at height 5 counts as fallen at -95 or
    // lower.
    outOfBoundsY = levelStartPosition.y - 100;
}

void Boy::update() {
    if (auto* body = levitating.get()) showFootSlide(body->getVelocity() > 15);

    // Checked before the position is read below, so a fallen boy is recorded at his new place. The
    // fall costs 100, one heart, without a push. A NaN height compares false and is left to the
    // check that follows.
    if (transform().position().y <= outOfBoundsY) {
        if (auto* hearts = health.get()) hearts->takeDamage(100, Pushback::zero());
        returnToSafety();
    }

    const engine::Vector3 position = transform().position();
    // Reports only the step from a valid to an invalid position. Because lastPosition then takes
    // the invalid value, a lasting fault is reported once and not every frame.
    if (isValid(lastPosition) && !isValid(position)) {
        engine::analytics().errorReport("Player NaN position (previous: " + oneDecimal(lastPosition) + ")",
                                        engine::AnalyticsSeverity::Error);
    }
    lastPosition = position;
}

void Boy::declareFields(engine::Fields<Boy>& f) {
    // These strings tie the level data to the members, so renaming one must go together with the
    // data that uses it.
    f.field("whiteFlashMaterial", &Boy::whiteFlashMaterial).field("redFlashMaterial", &Boy::redFlashMaterial);
    f.field("playerState", &Boy::playerState)
        .field("sounds", &Boy::sounds)
        .field("animation", &Boy::animation)
        .field("health", &Boy::health)
        .field("levitating", &Boy::levitating)
        .field("movement", &Boy::movement)
        .field("attack", &Boy::attack)
        .field("targeting", &Boy::targeting)
        .field("chargeAttack", &Boy::chargeAttack)
        .field("pressMovement", &Boy::pressMovement)
        .field("drop", &Boy::drop)
        .field("tapAttack", &Boy::tapAttack)
        .field("renderer", &Boy::renderer)
        .field("bodyChestTransform", &Boy::bodyChestTransform)
        .field("pickupParticles", &Boy::pickupParticles)
        .field("pickupsProbe", &Boy::pickupsProbe)
        .field("levelManager", &Boy::levelManager)
        .field("hitEffect", &Boy::hitEffect)
        .field("damageFlashes", &Boy::damageFlashes)
        .field("footSlideEffects", &Boy::footSlideEffects)
        .field("headstoneTemplate", &Boy::headstoneTemplate)
        .field("gameState", &Boy::gameState)
        .field("canDie", &Boy::canDie)
        .field("canBeRevived", &Boy::canBeRevived)
        .field("heartPickup", &Boy::heartPickup)
        .field("weaponBlueprint", &Boy::weaponBlueprint)
        .field("imaginationPickup", &Boy::imaginationPickup)
        .field("totalDeaths", &Boy::totalDeaths);
    // Methods that can be called by these names without the caller knowing the class.
    f.operation("revive", &Boy::revive)
        .operation("goToCheckpoint", &Boy::goToCheckpoint)
        .operation("resetMovement", &Boy::resetMovement)
        .operation("refreshHealthBar", &Boy::refreshHealthBar)
        .operation("changeMaxHealth", &Boy::changeMaxHealth)
        .operation("showFootSlide", &Boy::showFootSlide)
        .operation("printMovementDisableTokens", &Boy::printMovementDisableTokens);
}

}  // namespace game
