/*
 * Turns the death of a Damageable into a drop and the end of this object. start registers the
 * target as a listener, which is what lets onDeath be called; without a Damageable, nothing is
 * registered.
 */
#include "game/world/mineable_target.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "game/foundation/shaky_animation.h"
#include "game/foundation/white_flash.h"
#include "game/world/spawn_drop.h"

namespace game {

void MineableTarget::declareFields(engine::Fields<MineableTarget>& f) {
    f.field("damagable", &MineableTarget::damagable)
        .field("drop", &MineableTarget::drop)
        .field("whiteFlash", &MineableTarget::whiteFlash)
        .field("shake", &MineableTarget::shake);
}

void MineableTarget::start() {
    if (Damageable* health = damagable.get()) health->registerCallback(this);
}

void MineableTarget::onDeath(Damageable&) {
    if (SpawnDrop* items = drop.get()) items->spawnDrop();
    engine::destroy(&gameObject());
}

}  // namespace game
