/*
 * Bridges two health interfaces in both directions. Calls made through PlayerHealth look up the
 * target afresh and are passed on, while hits and deaths reported by the target are relayed to the
 * registered listeners. Relaying begins only once registerCallback() has subscribed to a target.
 */
#include "game/player/damageable_health.h"

#include "engine/assets/fields.h"

namespace game {

namespace {

// The two effect lists name the same effects with the same numbers.
std::vector<Damageable::Effect> toDamageable(const std::vector<HitEffect>* effects) {
    // A null list comes out as an empty one.
    std::vector<Damageable::Effect> out;
    if (effects) {
        for (HitEffect effect : *effects) out.push_back(static_cast<Damageable::Effect>(effect));
    }
    return out;
}

std::vector<HitEffect> toPlayer(std::span<const Damageable::Effect> effects) {
    std::vector<HitEffect> out;
    for (Damageable::Effect effect : effects) out.push_back(static_cast<HitEffect>(effect));
    return out;
}

}  // namespace

Damageable* DamageableHealth::target() const {
    // Asks whether the field was ever assigned, not whether its object still exists: an assigned
    // target that is gone yields nullptr instead of falling back to this object's own Damageable.
    return damageable.wasSet() ? damageable.get() : getComponent<Damageable>();
}

float DamageableHealth::health() const {
    const Damageable* d = target();
    return d ? d->health() : 0.0f;
}

void DamageableHealth::setHealth(float value) {
    if (Damageable* d = target()) d->setHealth(value);
}

float DamageableHealth::maxHealth() const {
    const Damageable* d = target();
    return d ? d->maxHealth : 0.0f;
}

void DamageableHealth::setMaxHealth(float value) {
    if (Damageable* d = target()) d->maxHealth = value;
}

bool DamageableHealth::takeDamage(float amount, const HitPushback& pushback, const std::vector<HitEffect>* effects) {
    Damageable* d = target();
    if (!d) return false;
    const std::vector<Damageable::Effect> translated = toDamageable(effects);
    return d->takeDamage(amount, Pushback{pushback.origin, pushback.force}, translated);
}

void DamageableHealth::regainHealth(int amount) {
    if (Damageable* d = target()) d->regainHealth(amount);
}

void DamageableHealth::registerCallback(PlayerHealth::Callback* callback) {
    Damageable* d = target();
    // Subscribing again for a second listener would relay each hit twice. A changed target is
    // subscribed to on the next registration. Without a target the listener is still stored, but
    // hears nothing until a later registration finds one.
    if (d && listeningTo_.get() != d) {
        d->registerCallback(this);
        listeningTo_ = d;
    }
    listeners_.add(callback);
}

void DamageableHealth::onDamage(Damageable&, float amount, const Pushback& pushback,
                                std::span<const Damageable::Effect> effects) {
    const HitPushback push{pushback.origin, pushback.force};
    // Lives only for this notification, so a listener that wants to keep the effects must copy
    // them.
    const std::vector<HitEffect> translated = toPlayer(effects);
    listeners_.notify([&](PlayerHealth::Callback& listener) { listener.onDamage(*this, amount, push, &translated); });
}

void DamageableHealth::onDeath(Damageable&) {
    listeners_.notify([&](PlayerHealth::Callback& listener) { listener.onDeath(*this); });
}

void DamageableHealth::declareFields(engine::Fields<DamageableHealth>& f) {
    f.field("damageable", &DamageableHealth::damageable);
}

}  // namespace game
