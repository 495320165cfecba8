#pragma once
// EnemySpawner: drops single enemies into a box on request (a level-data binding: a lever, a
// trigger). Each comes unrotated at the root of the scene, somewhere within `size` of the spawner
// along each axis.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {
class Template;
}

namespace game {

class EnemySpawner : public engine::Component {
public:
    engine::Vector3 size;  // half-extents of the box

    // The new enemy's object; nullptr (logged) without a template or when it could not be made.
    engine::GameObject* spawnEnemy(const engine::Template* enemyTemplate);

    static void declareFields(engine::Fields<EnemySpawner>& f);
};

}  // namespace game
