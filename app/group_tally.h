#pragma once
// GroupTally: the enemy groups of a run, for the run report's groups section. A group object goes
// when its group is defeated, so the report cannot find the won ones in the scene at the end.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/enemies/enemy_group.h"

namespace engine {
class Scene;
}

namespace app {

// How many groups the run had, how many woke (their placeholders made their enemies, or their
// members were gathered) and how many were defeated. Call `observe` after loading and after every
// frame: it listens to each group it has not seen yet (an Object, so the group's listener list can
// tell when it is gone) and notes the ones that have started. A group that is defeated counts as
// woken too, even when it woke in the same frame; groups that appear and go within one frame are
// not counted.
class GroupTally final : public engine::Object, public game::EnemyGroup::Callback {
public:
    GroupTally() = default;
    ~GroupTally() override;
    GroupTally(const GroupTally&) = delete;
    GroupTally& operator=(const GroupTally&) = delete;

    void observe(const engine::Scene& scene);
    int seen() const { return seen_; }
    int woken() const { return woken_; }
    int won() const { return won_; }

    void onEnemyGroupAggro(game::EnemyGroup&) override {}
    void onEnemyGroupDefeat(game::EnemyGroup& group) override;
    void onEnemyGroupAttacked(game::EnemyGroup&) override {}

private:
    struct Followed {
        engine::Ref<game::EnemyGroup> group;
        bool woken = false;
        bool won = false;
    };
    Followed* find(const game::EnemyGroup& group);
    void wake(Followed& followed);

    std::vector<Followed> groups_;  // the groups still in the scene
    int seen_ = 0;
    int woken_ = 0;
    int won_ = 0;
};

}  // namespace app
