#pragma once
// MineableTarget: something the sword breaks for what it holds (a rock): when its Damageable dies
// it drops its SpawnDrop's items and destroys its own object. It has no opinion on the hits it
// takes. The white flash and the shake are the level data's to play.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/damageable.h"

namespace game {

class ShakyAnimation;
class SpawnDrop;
class WhiteFlash;

class MineableTarget : public engine::Component, public Damageable::Callback {
public:
    engine::Ref<Damageable> damagable;
    engine::Ref<SpawnDrop> drop;
    engine::Ref<WhiteFlash> whiteFlash;
    engine::Ref<ShakyAnimation> shake;

    void start() override;

    void onDamage(Damageable&, float, const Pushback&, std::span<const Damageable::Effect>) override {}
    void onDeath(Damageable& damageable) override;

    static void declareFields(engine::Fields<MineableTarget>& f);
};

}  // namespace game
