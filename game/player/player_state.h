#pragma once
// PlayerState: the boy's combat mode (driven by the aggro tokens enemies take and give back),
// whether he carries a sword, and how the sword is shown.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/player/player_animation.h"
#include "game/physics/damageable.h"

namespace game {

class Boy;
class MusicController;

class PlayerState : public engine::Component, public PlayerAnimation::Callback, public Damageable::Callback {
public:
    engine::Ref<Boy> boy;  // the one on this object when not set
    engine::Ref<engine::GameObject> swordObject;
    engine::Ref<engine::GameObject> sheathedSwordObject;  // always kept hidden
    engine::Ref<MusicController> musicController;         // found in the scene when not set
    bool hasSword = true;
    bool autoUpdateCombatMode = true;
    std::vector<int32_t> aggroTokens;

    bool inCombatMode() const { return inCombatMode_; }
    void setInCombatMode(bool inCombat) { setCombatMode(inCombat); }
    std::vector<int32_t> getAggroTokens() const { return aggroTokens; }

    // A token from 1 to 2147483646; combat lasts while any is outstanding.
    int32_t addAggro();
    // Removes the first equal token; an unknown one is ignored.
    void endAggro(int32_t token);
    void setCombatMode(bool inCombat);
    void enterCombatMode();
    void exitCombatMode();
    void updateSwordDisplay();
    void setHasSword(bool carries);

    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(PlayerAnimation::AnimationEvent eventType) override;
    void onDamage(Damageable&, float, const Pushback&, std::span<const Damageable::Effect>) override {}
    void onDeath(Damageable& health) override;

    void start() override;
    void update() override;

    static void declareFields(engine::Fields<PlayerState>& f);

private:
    bool inCombatMode_ = false;
};

}  // namespace game
