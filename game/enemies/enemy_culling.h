#pragma once
// EnemyCulling: puts a far-away enemy to sleep and wakes it when the culling volume around the boy
// (CullObjects) reaches it. Asleep, its movement and its circle-and-charge behaviour are switched
// off, its animator (the hub's animation's) stands still, and its attack-range and player-search
// objects are deactivated; their state stays as it was, so waking resumes where the enemy stopped,
// in the middle of a clip too. Only an animator the culling stopped is started again. A dead
// enemy stays asleep; an enemy that dies asleep leaves its model to finish dying on its own, and
// gives that model its animator back.
//
// Every enemy starts asleep, unless the volume already reported it before its own start (an enemy
// spawned inside the volume is reported by the physics step that runs before its start); such an
// enemy stays awake.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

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
    void onDestroy() override;

    static void declareFields(engine::Fields<EnemyCulling>& f);

private:
    void setAwake(bool awake);
    bool isDead() const;
    engine::Animator* animator() const;

    engine::Ref<engine::Animator> stoppedAnimator_;  // the animator this culling stopped, while it sleeps
    bool visible_ = false;
    bool reported_ = false;  // the volume has said visible or invisible already
};

}  // namespace game
