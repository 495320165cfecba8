/*
 * Turns the hits on one opponent into bar width, marker position and hit effects. start registers
 * the component as a callback; from then on onDamage works out the fraction of health left and
 * hands it to setFilled, which does all the sizing, and onDeath deactivates the whole object.
 */
#include "game/ui/big_ui_health_bar.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/animation_behaviour_extensions.h"
#include "game/foundation/ui_alpha_animation.h"
#include "game/ui/energy_bar_ui.h"
#include "game/ui/shaker.h"

namespace game {

void BigUIHealthBar::declareFields(engine::Fields<BigUIHealthBar>& f) {
    f.field("fill", &BigUIHealthBar::fill)
        .field("empty", &BigUIHealthBar::empty)
        .field("light", &BigUIHealthBar::light)
        .field("lightFade", &BigUIHealthBar::lightFade)
        .field("rocket", &BigUIHealthBar::rocket)
        .field("padding", &BigUIHealthBar::padding)
        .field("redFill", &BigUIHealthBar::redFill)
        .field("shake", &BigUIHealthBar::shake);
    f.operation("setFilled", &BigUIHealthBar::setFilled);
}

void BigUIHealthBar::start() {
    if (Damageable* opponent = rocket.get()) opponent->registerCallback(this);
    // Starts full without reading the opponent's health, which is first looked at in onDamage.
    setFilled(1);
}

void BigUIHealthBar::setFilled(float fraction) {
    filled = EnergyBarUI::safeFraction(fraction);
    const engine::RectTransform* frame = empty.get();
    // The fraction is already stored by now, but without the frame there is no width to measure
    // against.
    if (!frame) return;
    const float width = frame->rect().width;
    if (engine::RectTransform* bar = fill.get()) {
        // With a width of 200, padding of 10 and half the health left, the fill is (200 - 20) *
        // 0.5 = 90 wide. Padding above half the width would make this negative, hence the floor of
        // 0.
        bar->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, std::max(0.0f, (width - 2 * padding) * filled));
    }
    if (engine::RectTransform* marker = light.get()) {
        const engine::Vector2 at = marker->anchoredPosition();
        // Measured on the full frame width, without the padding: 100 in the same example.
        marker->setAnchoredPosition(engine::Vector2(width * filled, at.y));
    }
    if (UIAlphaAnimation* fade = lightFade.get()) {
        const bool lit = filled > 0.01f && filled < 0.99f;
        // Acts only on a change, so a hit that leaves the light on does not request its animation
        // again.
        if (lit != isObjectActive(*fade)) setObjectActive(*fade, lit, true);
    }
}

void BigUIHealthBar::onDamage(Damageable& damageable, float, const Pushback&, std::span<const Damageable::Effect>) {
    setFilled(damageable.maxHealth > 0 ? damageable.health() / damageable.maxHealth : 0.0f);
    if (UIAlphaAnimation* flash = redFill.get()) {
        flash->gameObject().setActive(true);
        flash->beginAnimationBack();
    }
    if (Shaker* wobble = shake.get()) wobble->shake();
}

void BigUIHealthBar::onDeath(Damageable&) { gameObject().setActive(false); }

}  // namespace game
