/*
 * Follows each living enemy group once and counts those seen, woken and won. observe() drops
 * groups that are gone and registers on new ones, while the defeat callback records wins. The
 * totals are kept apart from groups_ because its entries are erased.
 */
#include "app/group_tally.h"

#include "engine/core/scene.h"

namespace app {

GroupTally::~GroupTally() {
    for (const Followed& followed : groups_) {
        if (game::EnemyGroup* group = followed.group.get()) group->removeCallback(this);
    }
}

GroupTally::Followed* GroupTally::find(const game::EnemyGroup& group) {
    for (Followed& followed : groups_) {
        if (followed.group.get() == &group) return &followed;
    }
    return nullptr;
}

// The woken flag lets observe() and the defeat callback both call this while the group counts
// once.
void GroupTally::wake(Followed& followed) {
    if (followed.woken) return;
    followed.woken = true;
    ++woken_;
}

void GroupTally::observe(const engine::Scene& scene) {
    std::erase_if(groups_, [](const Followed& followed) { return !followed.group; });
    for (game::EnemyGroup* group : scene.findObjectsOfType<game::EnemyGroup>(true)) {
        if (!group->alive()) continue;
        Followed* followed = find(*group);
        if (!followed) {
            // This pointer is good only until groups_ grows again, so each pass of the loop looks
            // its entry up afresh.
            followed = &groups_.emplace_back(Followed{group});
            group->registerCallback(this);
            ++seen_;
        }
        if (group->hasStarted()) wake(*followed);
    }
}

void GroupTally::onEnemyGroupDefeat(game::EnemyGroup& group) {
    Followed* followed = find(group);
    if (!followed) return;
    wake(*followed);
    if (followed->won) return;
    followed->won = true;
    ++won_;
}

}  // namespace app
