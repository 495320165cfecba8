#pragma once
// RunTally: what the run report follows over a run because it is gone by the end (dead enemies,
// defeated groups, scenes left behind). Call `observe` after loading and after every frame; attach
// the scene flow to the engine before the first load.
#include "app/enemy_tally.h"
#include "app/group_tally.h"
#include "app/scene_flow_tally.h"

namespace app {

struct RunTally {
    EnemyTally enemies;
    GroupTally groups;
    SceneFlowTally sceneFlow;

    void observe(const engine::Scene& scene) {
        enemies.observe(scene);
        groups.observe(scene);
    }
};

}  // namespace app
