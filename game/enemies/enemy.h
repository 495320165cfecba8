#pragma once
// Enemy: the hub on an enemy's root object. It holds references to the enemy's other components so
// each of them can reach its siblings. Level data sets them; any may be empty, and every user checks
// before use. Nothing here is filled at run time.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class EnemyMovement;
class EnemyRotationMovement;
class EnemyVanillaAttack;
class EnemyRangedAttack;
class EnemyAnimation;
class EnemyHealth;
class EnemyHiding;
class EnemyAggro;
class EnemySounds;
class DeathBurnAnimation;
class WhiteFlash;
class SpawnDrop;
class Damageable;
class EnemyCollisionAttack;
class CircleAndChargeBehaviour;
class EnemyTeleport;
class SpecialEnemy;

class Enemy : public engine::Component {
public:
    engine::Ref<EnemyMovement> movement;
    engine::Ref<EnemyRotationMovement> rotationMovement;
    engine::Ref<EnemyVanillaAttack> vanillaAttack;
    engine::Ref<EnemyRangedAttack> rangedAttack;
    engine::Ref<EnemyAnimation> animation;
    engine::Ref<EnemyHealth> health;
    engine::Ref<EnemyHiding> hiding;
    engine::Ref<EnemyAggro> aggro;
    engine::Ref<EnemySounds> sounds;
    engine::Ref<DeathBurnAnimation> deathAnimation;
    engine::Ref<WhiteFlash> whiteFlash;
    engine::Ref<SpawnDrop> spawnDrop;
    engine::Ref<Damageable> damagable;
    engine::Ref<EnemyCollisionAttack> collisionAttack;
    engine::Ref<CircleAndChargeBehaviour> circleAndCharge;
    engine::Ref<EnemyTeleport> teleport;
    engine::Ref<SpecialEnemy> special;

    // Fields of the kinds this folder defines so far; the others are declared with their types.
    static void declareFields(engine::Fields<Enemy>& f);
};

}  // namespace game
