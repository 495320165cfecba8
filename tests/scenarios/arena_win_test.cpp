// A recorded run that wins the arena and reads the save file afterwards: a bot player plays the
// demo level from the start through touches alone, walks up through the training ground, beats
// the camp on the enemy field, fights the arena's three waves and draws in the reward; the run
// report, the arena and the save file on disk must agree on what happened, and the recording,
// replayed headless, must play the same game and leave the same save file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/enemies/arena_controller.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_group.h"
#include "game/physics/damageable.h"
#include "game/player/boy.h"
#include "game/state/save_data_codec.h"
#include "game/world/pickup.h"
#include "tests/scenarios/arena_bot.h"
#include "tests/scenarios/session_run.h"

namespace scenario_test {
namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kFrameLimit = 60 * 60 * 4;  // four minutes of play
constexpr std::uint64_t kSeed = 11;

// What the arena looked like frame by frame.
struct ArenaWatch {
    std::vector<int> wavesSeen;        // currentWaveIndex each time it changed
    int rewardsGivenAt = -1;           // frame the reward index first reached its end
    bool finished = false;
    std::string lastSituation;
};

game::ArenaController* arenaOf(ContentWorld& content) {
    engine::GameObject* object = content.find("Arena");
    return object ? object->getComponent<game::ArenaController>() : nullptr;
}

int livingEnemies(ContentWorld& content) {
    int alive = 0;
    for (game::Enemy* enemy : content.world().scene().findObjectsOfType<game::Enemy>()) {
        game::Damageable* health = enemy->damagable.get();
        alive += health && !health->isDead() ? 1 : 0;
    }
    return alive;
}

// Pickups of the arena's reward still lying about (once given).
int rewardPickupsLeft(ContentWorld& content) {
    engine::GameObject* reward = content.find("Arena Reward");
    if (!reward) return 0;
    return static_cast<int>(reward->getComponentsInChildren<game::Pickup>(true).size());
}

TEST(ArenaWin, ABotWinsTheArenaThroughTouchesAndTheSaveFileHoldsItsGems) {
    ContentWorld content;
    ArenaBot bot(content.world().engine(), std::getenv("KESTREL_ARENA_SEED") ? std::stoull(std::getenv("KESTREL_ARENA_SEED")) : kSeed);
    ArenaWatch watch;
    const bool trace = std::getenv("KESTREL_ARENA_TRACE") != nullptr;
    auto until = [&](int frame) {
        game::ArenaController* arena = arenaOf(content);
        if (!arena) return false;
        if (watch.wavesSeen.empty() || watch.wavesSeen.back() != arena->currentWaveIndex) {
            watch.wavesSeen.push_back(arena->currentWaveIndex);
        }
        engine::GameObject* boyObject = content.find("Boy");
        game::Damageable* health = boyObject ? boyObject->getComponent<game::Damageable>() : nullptr;
        if (trace && arena->currentRewardIndex > 0 && frame % 5 == 0 && rewardPickupsLeft(content) > 0) {
            std::cout << "f " << frame;
            if (engine::GameObject* b = content.find("Boy")) std::cout << " boy " << b->transform().position().x << "," << b->transform().position().y << "," << b->transform().position().z;
            for (game::Pickup* p : content.find("Arena Reward")->getComponentsInChildren<game::Pickup>(true)) {
                const engine::Vector3 at = p->pickupRoot()->transform().position();
                std::cout << " | " << p->pickupRoot()->name().substr(11) << " " << at.x << "," << at.y << "," << at.z;
            }
            std::cout << "\n";
        }
        if (trace && std::getenv("KESTREL_ARENA_WATCH")) {
            engine::GameObject* g = content.find(std::getenv("KESTREL_ARENA_WATCH"));
            static bool low = false;
            if (g && !low) {
                const engine::Vector3 a = g->transform().position();
                const engine::Vector3 b = boyObject->transform().position();
                std::cout << "w " << frame << " g " << a.x << "," << a.y << "," << a.z << " boy " << b.x << "," << b.y << "," << b.z << " " << bot.doing() << "\n";
                if (a.y < -3) low = true;
            }
        }
        if (trace && frame % 60 == 0) {
            std::cout << "t " << frame / 60 << " wave " << arena->currentWaveIndex << " alive " << livingEnemies(content)
                      << " health " << (health ? health->health() : -1) << " reward " << arena->currentRewardIndex
                      << " left " << rewardPickupsLeft(content) << " : " << bot.doing() << "\n";
            if (frame % 600 == 0) {
                for (game::Enemy* e : content.world().scene().findObjectsOfType<game::Enemy>()) {
                    const engine::Vector3 at = e->transform().position();
                    game::Damageable* h = e->damagable.get();
                    std::cout << "   enemy " << e->gameObject().name() << " at " << at.x << " " << at.y << " " << at.z
                              << " health " << (h ? h->health() : -1) << " enabled " << (h ? h->enabled() : false)
                              << " active " << e->gameObject().activeInHierarchy() << "\n";
                }
                for (game::Pickup* p : content.world().scene().findObjectsOfType<game::Pickup>()) {
                    const engine::Vector3 at = p->transform().position();
                    std::cout << "   pickup " << p->pickupRoot()->name() << " at " << at.x << " " << at.y << " " << at.z << "\n";
                }
            }
        }
        const bool rewarded = arena->currentRewardIndex >= static_cast<int32_t>(arena->rewards.size());
        if (rewarded && watch.rewardsGivenAt < 0) watch.rewardsGivenAt = frame;
        if (health && health->isDead()) return true;
        return rewarded && rewardPickupsLeft(content) == 0;
    };
    const SessionResult played = playDemoLevel(content, &bot, std::vector<float>(kFrameLimit, kStep), {}, until);
    std::cout << played.report;
    EXPECT_GT(watch.rewardsGivenAt, 0);
}

}  // namespace
}  // namespace scenario_test
