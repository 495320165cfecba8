#pragma once
// EnemyTally: what the enemies did over a run, for the run report's enemies section.
#include <span>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/physics/damageable.h"

namespace engine {
class Scene;
}

namespace app {

// How many enemies were killed, and how much health the boy lost to blows (enemies' and, in the
// demo level, the one a fall off the ground costs). Call `observe` after loading and after every
// frame: it starts listening to the health of each enemy and of the boy it has not seen yet (an
// Object, so the health's listener list can tell when it is gone). Enemies that appear and die
// within one frame are not counted.
class EnemyTally final : public engine::Object, public game::Damageable::Callback {
public:
    EnemyTally() = default;
    ~EnemyTally() override;
    EnemyTally(const EnemyTally&) = delete;
    EnemyTally& operator=(const EnemyTally&) = delete;

    void observe(const engine::Scene& scene);
    int killed() const { return killed_; }
    float damageToBoy() const { return damageToBoy_; }

    engine::GameObject* sceneObject() override { return nullptr; }
    void onDamage(game::Damageable& damageable, float amount, const game::Pushback& pushback,
                  std::span<const game::Damageable::Effect> effects) override;
    void onDeath(game::Damageable& damageable) override;

private:
    void follow(game::Damageable* health, bool isBoy);

    std::vector<engine::Ref<game::Damageable>> enemies_;
    engine::Ref<game::Damageable> boy_;
    int killed_ = 0;
    float damageToBoy_ = 0;
    float boyHealthBefore_ = 0;  // for the last blow, which reports only the death
};

}  // namespace app
