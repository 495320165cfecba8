/*
 * Binds the hub's references to the keys level data sets them by; there is no run-time logic here.
 * Each key repeats its member's exact spelling, so renaming a key means changing the data along
 * with it.
 */
#include "game/enemies/enemy.h"

#include "engine/assets/fields.h"
#include "game/enemies/enemy_aggro.h"
#include "game/enemies/enemy_animation.h"
#include "game/enemies/enemy_collision_attack.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_movement.h"
#include "game/enemies/enemy_ranged_attack.h"
#include "game/enemies/enemy_rotation_movement.h"
#include "game/enemies/enemy_sounds.h"
#include "game/enemies/enemy_vanilla_attack.h"
#include "game/foundation/death_burn_animation.h"
#include "game/foundation/white_flash.h"
#include "game/physics/damageable.h"
#include "game/world/spawn_drop.h"

namespace game {

// The members hiding, circleAndCharge, teleport and special are not bound in this chain, so these
// declarations leave them empty and a key for one of them has no match here.
void Enemy::declareFields(engine::Fields<Enemy>& f) {
    f.field("movement", &Enemy::movement)
        .field("rotationMovement", &Enemy::rotationMovement)
        .field("animation", &Enemy::animation)
        .field("deathAnimation", &Enemy::deathAnimation)
        .field("whiteFlash", &Enemy::whiteFlash)
        .field("damagable", &Enemy::damagable)
        .field("vanillaAttack", &Enemy::vanillaAttack)
        .field("rangedAttack", &Enemy::rangedAttack)
        .field("health", &Enemy::health)
        .field("aggro", &Enemy::aggro)
        .field("sounds", &Enemy::sounds)
        .field("collisionAttack", &Enemy::collisionAttack)
        .field("spawnDrop", &Enemy::spawnDrop);
}

}  // namespace game
