#pragma once
// RunTally: what the run report follows over a run because it is gone by the end (dead enemies,
// defeated groups). Call `observe` after loading and after every frame.
#include "app/enemy_tally.h"
#include "app/group_tally.h"

namespace app {

struct RunTally {
    EnemyTally enemies;
    GroupTally groups;

    void observe(const engine::Scene& scene) {
        enemies.observe(scene);
        groups.observe(scene);
    }
};

}  // namespace app
