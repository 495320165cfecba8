// A recorded run that wins the arena and reads the save file afterwards: a bot player plays the
// demo level from the start through touches alone, walks up through the training ground, beats
// the camp on the enemy field, fights the arena's three waves and draws in the reward; the
// arena, the run report and the save file on disk must agree on what happened, and the
// recording, replayed headless, must play the same game and leave the same save file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/shader.h"
#include "game/enemies/arena_controller.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_group.h"
#include "game/physics/damageable.h"
#include "game/state/save_data_codec.h"
#include "game/world/pickup.h"
#include "tests/scenarios/arena_bot.h"
#include "tests/scenarios/session_run.h"

namespace scenario_test {
namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kFrameLimit = 60 * 60 * 4;  // four minutes of play; the bot needs well under one
constexpr std::uint64_t kSeed = 7;

// The groups of the level in the order they were defeated, heard as the arena hears them (the
// group objects go with their defeat). Not a scene object: watching leaves the game as it is.
class DefeatOrder final : public engine::Object, public game::EnemyGroup::Callback {
public:
    std::vector<std::string> defeated;
    std::vector<engine::Ref<game::EnemyGroup>> heard;

    void listen(const engine::Scene& scene) {
        for (game::EnemyGroup* group : scene.findObjectsOfType<game::EnemyGroup>(true)) {
            bool known = false;
            for (const auto& entry : heard) known = known || entry.get() == group;
            if (known) continue;
            heard.emplace_back(group);
            group->registerCallback(this);
        }
    }
    void onEnemyGroupAggro(game::EnemyGroup&) override {}
    void onEnemyGroupDefeat(game::EnemyGroup& group) override { defeated.push_back(group.gameObject().name()); }
    void onEnemyGroupAttacked(game::EnemyGroup&) override {}
    ~DefeatOrder() override {
        for (const auto& entry : heard) {
            if (game::EnemyGroup* group = entry.get()) group->removeCallback(this);
        }
    }
};

game::ArenaController* arenaOf(ContentWorld& content) {
    engine::GameObject* object = content.find("Arena");
    return object ? object->getComponent<game::ArenaController>() : nullptr;
}

int livingEnemies(ContentWorld& content) {
    int alive = 0;
    for (game::Enemy* enemy : content.world().scene().findObjectsOfType<game::Enemy>()) {
        const game::Damageable* health = enemy->damagable.get();
        alive += health && !health->isDead() ? 1 : 0;
    }
    return alive;
}

// The reward's pickups still lying about.
int rewardPickupsLeft(ContentWorld& content) {
    engine::GameObject* reward = content.find("Arena Reward");
    return reward ? static_cast<int>(reward->getComponentsInChildren<game::Pickup>(true).size()) : 0;
}

// The stash the save file on disk holds, by resource id, read from the disk alone.
std::map<std::string, std::int32_t> stashOnDisk(ContentWorld& content) {
    std::ifstream file(content.dataFolder() / "kestrel.save", std::ios::binary);
    EXPECT_TRUE(file.good()) << "no save file in " << content.dataFolder();
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto decoded = game::decodeSaveData(bytes);
    EXPECT_TRUE(decoded.ok());
    std::map<std::string, std::int32_t> stash;
    if (!decoded.ok()) return stash;
    for (const auto& entry : decoded.value().playerStash) {
        if (entry.resourceID) stash[*entry.resourceID] = entry.count;
    }
    return stash;
}

std::string where(ContentWorld& content, const ArenaBot& bot) {
    std::ostringstream text;
    if (const game::ArenaController* arena = arenaOf(content)) {
        text << "wave index " << arena->currentWaveIndex << (arena->waveUnderWay() ? " (under way)" : "")
             << ", rewards given " << arena->currentRewardIndex;
    } else {
        text << "no arena";
    }
    text << ", enemies alive " << livingEnemies(content) << ", reward pickups left " << rewardPickupsLeft(content);
    if (engine::GameObject* boy = content.find("Boy")) {
        const engine::Vector3 p = boy->transform().position();
        text << ", boy at (" << p.x << ", " << p.y << ", " << p.z << ")";
        if (const auto* health = boy->getComponent<game::Damageable>()) text << " with health " << health->health();
    }
    text << "; the bot was " << bot.doing();
    return text.str();
}

TEST(ArenaWin, ABotWinsTheArenaThroughTouchesAndTheSaveFileHoldsItsGems) {
    // Played with the app's random numbers, so `kestrel --input` replays the recording as well.
    ContentWorld content(ContentWorld::kAppSeed);
    ArenaBot bot(content.world().engine(), kSeed);
    DefeatOrder order;
    std::vector<int32_t> waves;  // the arena's wave index each time it changed
    bool gateShut = false;
    std::set<int32_t> greyWaves;  // waves during which the world was drained around the fight
    bool won = false;
    bool died = false;
    auto until = [&](int) {
        order.listen(content.world().scene());
        game::ArenaController* arena = arenaOf(content);
        if (!arena) return false;
        if (waves.empty() || waves.back() != arena->currentWaveIndex) waves.push_back(arena->currentWaveIndex);
        if (engine::GameObject* gate = content.find("Arena Gate")) gateShut = gateShut || gate->activeSelf();
        if (arena->waveUnderWay() && engine::Shader::getGlobalFloat("_GreyDistance") > 0) {
            greyWaves.insert(arena->currentWaveIndex);
        }
        engine::GameObject* boy = content.find("Boy");
        const game::Damageable* health = boy ? boy->getComponent<game::Damageable>() : nullptr;
        died = health && health->isDead();
        const bool rewarded = arena->currentRewardIndex >= static_cast<int32_t>(arena->rewards.size());
        won = rewarded && rewardPickupsLeft(content) == 0;
        return won || died;
    };
    const SessionResult played = playDemoLevel(content, &bot, std::vector<float>(kFrameLimit, kStep), {}, until);
    ASSERT_TRUE(won) << (died ? "the boy died: " : "the arena was not won in " + std::to_string(played.frames) + " frames: ")
                     << where(content, bot);
    // For a look with `kestrel --headless --input FILE --report OUT.json`.
    if (const char* keep = std::getenv("KESTREL_KEEP_ARENA_RECORDING")) std::ofstream(keep) << played.recording;

    // The arena: three waves in order, the reward once, the gate open again.
    const game::ArenaController* arena = arenaOf(content);
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(waves, (std::vector<int32_t>{-1, 0, 1, 2}));
    EXPECT_EQ(arena->currentWaveIndex, 2);
    EXPECT_FALSE(arena->waveUnderWay());
    EXPECT_EQ(arena->currentRewardIndex, 1);
    EXPECT_TRUE(gateShut) << "crossing the entrance shuts the gate behind the boy";
    // Each wave's grey shows while it fights (the camp's, closed, has gone out by then).
    EXPECT_EQ(greyWaves, (std::set<int32_t>{0, 1, 2}));
    ASSERT_NE(content.find("Arena Gate"), nullptr);
    EXPECT_FALSE(content.find("Arena Gate")->activeSelf());
    // The camp first, then each wave (the second one of its two packs).
    ASSERT_EQ(order.defeated.size(), 4u);
    EXPECT_EQ(order.defeated[0], "Camp");
    EXPECT_EQ(order.defeated[1], "Wave 1");
    EXPECT_TRUE(order.defeated[2] == "Wave 2 Near" || order.defeated[2] == "Wave 2 Far") << order.defeated[2];
    EXPECT_EQ(order.defeated[3], "Wave 3");
    // All of it through the sword and the touches that swung it.
    EXPECT_GT(bot.combosStarted(), 10);

    const nlohmann::json report = nlohmann::json::parse(played.report);
    EXPECT_EQ(report.at("log").at("errors"), 0);
    EXPECT_FALSE(report.at("boy").at("dead").get<bool>());
    EXPECT_GT(report.at("boy").at("health").get<float>(), 0);
    EXPECT_EQ(report.at("enemies").at("alive"), 0);
    EXPECT_GE(report.at("combat").at("highestComboStep"), 3);
    const nlohmann::json& groups = report.at("groups");
    EXPECT_EQ(groups.at("groups"), 5);  // the camp, the three waves' four packs
    EXPECT_EQ(groups.at("woken"), 4);   // the second wave's other pack never came
    EXPECT_EQ(groups.at("won"), 4);
    ASSERT_EQ(groups.at("arenas").size(), 1u);
    const nlohmann::json& entry = groups.at("arenas").at(0);
    EXPECT_EQ(entry.at("name"), "Arena");
    EXPECT_EQ(entry.at("wavesStarted"), 3);
    EXPECT_EQ(entry.at("waves"), 3);
    EXPECT_EQ(entry.at("rewardsGiven"), 1);
    EXPECT_TRUE(entry.at("finished").get<bool>());

    // The save file holds what the inventory counts: the gems (five of the reward's among them),
    // and the imagination, which does not outlast the level, as 0.
    const nlohmann::json& inventory = report.at("inventory");
    const int gems = inventory.at("collected").at("gem").get<int>();
    EXPECT_GE(gems, 5);
    EXPECT_GE(inventory.at("collected").at("imagination").get<int>(), 1);
    const std::map<std::string, std::int32_t> saved = stashOnDisk(content);
    EXPECT_EQ(saved, (std::map<std::string, std::int32_t>{{"gem", gems}, {"imagination", 0}}));
    EXPECT_EQ(inventory.at("stash"), nlohmann::json({{"gem", gems}, {"imagination", 0}}));

    // Replayed as `kestrel --headless --input` would: the same game, the same save file.
    ContentWorld again(ContentWorld::kAppSeed);
    const SessionResult replayed = replayHeadless(played.recording, again);
    EXPECT_EQ(replayed.frames, played.frames);
    EXPECT_EQ(replayed.digest.hex(), played.digest.hex());
    ASSERT_FALSE(replayed.report.empty());
    const nlohmann::json replayedReport = nlohmann::json::parse(replayed.report);
    EXPECT_EQ(replayedReport.at("groups"), groups);
    EXPECT_EQ(replayedReport.at("inventory"), inventory);
    EXPECT_EQ(stashOnDisk(again), saved);
}

}  // namespace
}  // namespace scenario_test
