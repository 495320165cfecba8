#pragma once
// EnemyCulling: puts a far-away enemy to sleep and wakes it when the culling volume around the boy
// (CullObjects) reaches it. Asleep, its movement and its circle-and-charge behaviour are switched
// off and its attack-range and player-search objects deactivated; their state stays as it was, so
// waking resumes where the enemy stopped. A dead enemy stays asleep.
//
// Every enemy starts asleep, unless the volume already reported it before its own start (an enemy
// spawned inside the volume is reported by the physics step that runs before its start); such an
// enemy stays awake.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class EnemyMovement;
class EnemyHealth;

class EnemyCulling : public engine::Component {
public:
    engine::Ref<EnemyMovement> movement;
    engine::Ref<EnemyHealth> health;
    engine::Ref<engine::GameObject> attackRangeObject;
    engine::Ref<engine::GameObject> playerSearchObject;
    // The enemy's circle-and-charge behaviour, taken at start from the hub of `movement`.
    engine::Ref<engine::Component> circleAndCharge;

    void becomeVisible();
    void becomeInvisible();
    bool isVisible() const { return visible_; }

    void start() override;

    static void declareFields(engine::Fields<EnemyCulling>& f);

private:
    void setAwake(bool awake);
    bool isDead() const;

    bool visible_ = false;
    bool reported_ = false;  // the volume has said visible or invisible already
};

}  // namespace game
