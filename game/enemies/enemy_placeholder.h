#pragma once
// EnemyPlaceholder: a marker in a group that becomes an enemy when the group starts. Waking it
// creates its template one unit above it, unrotated, under its parent (so under the group), and
// removes the marker. The level-wide special-enemy draw sets `setSpecial` before any group starts;
// with `always`, or `sometimes` and drawn, the created enemy is made special.
#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"

namespace engine {
class Template;
}

namespace game {

class Enemy;

class EnemyPlaceholder : public engine::Component {
public:
    enum class MakeSpecial { never = 0, sometimes = 1, always = 2 };

    static constexpr float kWakeHeight = 1.0f;

    // Settings (level data). The template is named "template" in level data.
    const engine::Template* enemyTemplate = nullptr;
    MakeSpecial makeSpecialEnemy = MakeSpecial::sometimes;

    // Set by the special-enemy draw.
    bool setSpecial = false;

    // Whether the enemy made from this placeholder is to be special.
    bool makesSpecial() const;

    // Creates the enemy and removes this placeholder's object. The created enemy's hub, or
    // nullptr (logged) when there is no template, it could not be made or it carries no Enemy.
    Enemy* awakeEnemy();

    static void declareFields(engine::Fields<EnemyPlaceholder>& f);
};

}  // namespace game

template <>
struct engine::EnumNames<game::EnemyPlaceholder::MakeSpecial> {
    using E = game::EnemyPlaceholder::MakeSpecial;
    static constexpr EnumName<E> names[] = {{E::never, "never"}, {E::sometimes, "sometimes"}, {E::always, "always"}};
};
