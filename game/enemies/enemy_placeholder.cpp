/*
 * Swaps a marker object for an enemy made from its template. awakeEnemy reads what it needs from
 * the marker, creates the object, removes the marker, then places the newcomer and, if
 * makesSpecial agrees, activates its special part.
 */
#include "game/enemies/enemy_placeholder.h"

#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/enemies/enemy.h"
#include "game/enemies/sibling.h"
#include "game/enemies/special_enemy_activation.h"

namespace game {

void EnemyPlaceholder::declareFields(engine::Fields<EnemyPlaceholder>& f) {
    f.field("template", &EnemyPlaceholder::enemyTemplate)
        .field("makeSpecialEnemy", &EnemyPlaceholder::makeSpecialEnemy)
        .field("setSpecial", &EnemyPlaceholder::setSpecial);
}

bool EnemyPlaceholder::makesSpecial() const {
    // The draw's result matters just for `sometimes`: `always` ignores it, and `never` stays
    // ordinary even when setSpecial is true.
    return makeSpecialEnemy == MakeSpecial::always || (makeSpecialEnemy == MakeSpecial::sometimes && setSpecial);
}

Enemy* EnemyPlaceholder::awakeEnemy() {
    engine::GameObject& marker = gameObject();
    // Copied before the marker is destroyed, as the later warning still needs the name and the
    // placement needs the position.
    const std::string name = marker.name();
    const engine::Vector3 position = transform().position() + engine::Vector3(0, kWakeHeight, 0);
    engine::Transform* parent = transform().parent();
    engine::GameObject* created = nullptr;
    if (!enemyTemplate) {
        engine::log::warning("Enemy placeholder '" + name + "' has no template", &marker);
    } else {
        created = engine::instantiate(*enemyTemplate, marker.scene(), parent);
    }
    // The marker has served its purpose whether or not an enemy came of it.
    engine::destroy(&marker);
    if (!created) return nullptr;
    // Set after parenting, replacing whatever placement the template brought.
    created->transform().setPositionAndRotation(position, engine::Quaternion::identity());

    Enemy* enemy = created->getComponent<Enemy>();
    // The created object stays in the scene in this case; the caller just gets no enemy.
    if (!enemy) {
        engine::log::warning("Enemy placeholder '" + name + "' made '" + created->name() +
                                 "', which has no Enemy",
                             created);
        return nullptr;
    }
    if (makesSpecial()) {
        SpecialEnemyActivation* special = sibling<SpecialEnemyActivation>(enemy->special);
        // Falls back to a component on the created object when the enemy's own link is empty. With
        // neither, the enemy stays ordinary.
        if (!special) special = created->getComponent<SpecialEnemyActivation>();
        if (special) special->activate();
    }
    return enemy;
}

}  // namespace game
