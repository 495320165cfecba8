#pragma once
// BigUIHealthBar: the wide bar of one big opponent (`rocket`). The fill inside the empty frame is
// as wide as the health left (less the padding on both sides), a light marks its end while the bar
// is neither full nor empty, and each hit flashes red and shakes the bar. The bar hides when the
// opponent dies.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/damageable.h"

namespace engine {
class RectTransform;
}

namespace game {

class Shaker;
class UIAlphaAnimation;

class BigUIHealthBar : public engine::Component, public Damageable::Callback {
public:
    // Settings (level data).
    engine::Ref<engine::RectTransform> fill;
    engine::Ref<engine::RectTransform> empty;
    engine::Ref<engine::RectTransform> light;
    engine::Ref<UIAlphaAnimation> lightFade;
    engine::Ref<Damageable> rocket;
    float padding = 0;
    engine::Ref<UIAlphaAnimation> redFill;
    engine::Ref<Shaker> shake;

    // State.
    float filled = 1;  // what the bar shows: 0..1 (NaN and a max health of 0 show empty)

    void setFilled(float fraction);

    // Damageable::Callback
    void onDamage(Damageable& damageable, float amount, const Pushback& pushback, std::span<const Damageable::Effect> effects) override;
    void onDeath(Damageable& damageable) override;
    Opinion shouldReceiveDamage(float, const Pushback&, std::span<const Damageable::Effect>) override { return Opinion::dontCare; }

    void start() override;

    static void declareFields(engine::Fields<BigUIHealthBar>& f);
};

}  // namespace game
