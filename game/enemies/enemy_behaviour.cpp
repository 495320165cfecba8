/*
 * Gives the behaviour asset its required field declaration, left empty.
 */
#include "game/enemies/enemy_behaviour.h"

#include "engine/assets/fields.h"

namespace game {

void EnemyBehaviour::declareFields(engine::Fields<EnemyBehaviour>&) {}

}  // namespace game
