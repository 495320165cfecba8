#pragma once
// EnemyBehaviour: a data kind that names an enemy's behaviour in content. It has no fields and the
// game reads none; it exists so that content naming behaviours loads.
//
// Behaviours themselves are components on the enemy: they reach its parts through the Enemy hub,
// switch the default steering off (EnemyMovement::enableDefaultBehavior) and drive the body through
// EnemyMovement::setTarget and the geometric helpers, stop it through MovementInhibit holds, and
// hear the animation as EnemyAnimation::Callback listeners.
#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"

namespace game {

struct EnemyBehaviour : engine::Asset {
    static void declareFields(engine::Fields<EnemyBehaviour>& f);
};

}  // namespace game
