// A fight on the demo level's enemy field, recorded and replayed: the boy walks up beyond the
// training ground, the two grunts that notice him first are killed, and a third enemy hurts him.
// What happened is read from the run report, as a bug report would carry it.
//
// The walk carries no taps, so the test strikes the grunts itself, through their Damageable, the
// moment each takes the boy's aggro (a blow heavy enough to kill, from the boy's side, as his sword
// would deal it); the sword's own hits are played by the training-ground combat test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_report.h"
#include "app/session_input.h"
#include "engine/input/scripted_input.h"
#include "game/audio/music_controller.h"
#include "game/enemies/enemy_aggro.h"
#include "game/physics/damageable.h"
#include "game/player/player_state.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/scenarios/session_run.h"

namespace scenario_test {
namespace {

constexpr int kFrames = 1000;
constexpr float kStep = 1.0f / 60;

// Right along the start ledge to x -7, up the screen past the training targets to the edge of the
// grunts' notice (z about 20), a pause, then on up into the field towards the shooter and the brute.
engine::ScriptedInput walkIntoTheField() {
    engine::ScriptedInput script;
    // On the scenario screen, 1920 by 1080.
    script.swipe(0.5, 2.0, {300, 540}, {878, 540})
        .swipe(3.0, 2.0, {960, 75}, {960, 1035})
        .swipe(5.1, 0.6, {960, 75}, {960, 375})
        .swipe(9.0, 1.5, {960, 75}, {960, 750});
    return script;
}

struct Fight {
    SessionResult session;
    nlohmann::json report;
    std::vector<int> killFrames;          // when each grunt was struck down
    float boyHealthAtSecondKill = -1;
    std::vector<bool> combatMusic;        // the music controller's combat flag, frame by frame
    std::vector<size_t> tokens;           // aggro tokens the boy's state holds, frame by frame
    size_t tokensAtTheEnd = 0;
};

// A blow heavy enough to kill, from the boy's side, as his sword would deal it.
void strikeDown(engine::GameObject& enemy) {
    const engine::Vector3 at = enemy.transform().position();
    enemy.getComponent<game::Damageable>()->takeDamage(10000, game::Pushback{at + engine::Vector3(0, 0, -1.5f), 30});
}

// Plays the level from `source`, striking down each grunt as it takes aggro, and reports. From
// frame `finishAt` on (when given) the shooter and the brute are struck down too, before the frame
// is looked at: the camp chases the boy as one, so nobody else would ever give their tokens back.
Fight play(engine::InputSource* source, const std::vector<float>& steps, int finishAt = -1) {
    Fight fight;
    ContentWorld content;
    app::LogCounter log;
    app::RunTally tally;
    const char* grunts[] = {"Grunt 1", "Grunt 2"};
    auto beforeFrame = [&](int frame) {
        if (finishAt >= 0 && frame >= finishAt) {
            for (const char* name : {"Shooter", "Brute"}) {
                engine::GameObject* enemy = content.find(name);
                if (enemy && enemy->alive() && !enemy->getComponent<game::Damageable>()->isDead()) strikeDown(*enemy);
            }
        }
        tally.observe(content.world().scene());
        if (auto* music = content.world().scene().findObjectOfType<game::MusicController>()) {
            fight.combatMusic.push_back(music->inCombat);
        }
        if (auto* state = content.world().scene().findObjectOfType<game::PlayerState>()) {
            fight.tokens.push_back(state->aggroTokens.size());
        }
        for (const char* name : grunts) {
            engine::GameObject* grunt = content.find(name);
            if (!grunt || !grunt->alive()) continue;
            auto* aggro = grunt->getComponent<game::EnemyAggro>();
            auto* health = grunt->getComponent<game::Damageable>();
            if (!aggro || !health || aggro->getPlayerAggroToken() == 0 || health->isDead()) continue;
            strikeDown(*grunt);
            fight.killFrames.push_back(frame);
            if (fight.killFrames.size() == 2) {
                if (engine::GameObject* boy = content.find("Boy")) {
                    fight.boyHealthAtSecondKill = boy->getComponent<game::Damageable>()->health();
                }
            }
        }
    };
    fight.session = playDemoLevel(content, source, steps, beforeFrame);
    tally.observe(content.world().scene());
    if (auto* state = content.world().scene().findObjectOfType<game::PlayerState>()) {
        fight.tokensAtTheEnd = state->aggroTokens.size();
    }
    fight.report = nlohmann::json::parse(app::runReport(content.world().engine(), fight.session.frames, log, tally));
    return fight;
}

TEST(EnemyFight, TheBoyKillsTwoGruntsAndIsHurtByAThirdEnemyAsTheReportTellsAndTheReplayRepeats) {
    engine::ScriptedInput script = walkIntoTheField();
    const Fight played = play(&script, std::vector<float>(kFrames, kStep));

    const nlohmann::json& enemies = played.report.at("enemies");
    EXPECT_EQ(enemies.at("killed"), 2);
    EXPECT_EQ(enemies.at("alive"), 2);  // the shooter and the brute
    EXPECT_GT(enemies.at("damageToBoy").get<float>(), 0.0f);
    EXPECT_EQ(enemies.at("tokensHeld").get<size_t>(), played.tokensAtTheEnd);
    EXPECT_EQ(played.report.at("log").at("errors"), 0);
    // The grunts were struck down before either reached him: every blow came from another enemy.
    ASSERT_EQ(played.killFrames.size(), 2u);
    EXPECT_FLOAT_EQ(played.boyHealthAtSecondKill, 300);
    const nlohmann::json& boy = played.report.at("boy");
    EXPECT_FLOAT_EQ(boy.at("health").get<float>(), 300 - enemies.at("damageToBoy").get<float>());
    EXPECT_FALSE(boy.at("dead").get<bool>());
    // No enemy came for him in the first seconds, on the ledge or at the training ground.
    for (int frame = 0; frame < 240; ++frame) EXPECT_EQ(played.tokens.at(static_cast<size_t>(frame)), 0u) << frame;

    // The recording, replayed as `kestrel --headless --input` reads it, plays the same fight.
    platform_test::TempFolder folder;
    const std::string file = (folder / "fight.json").string();
    std::ofstream(file) << played.session.recording;
    app::CommandLine options;
    options.headless = true;
    options.inputScript = file;
    std::string error;
    std::unique_ptr<app::SessionInput> session = app::SessionInput::create(options, nullptr, error);
    ASSERT_TRUE(session) << error;
    ASSERT_EQ(session->naturalFrameCount(kStep), kFrames);
    std::vector<float> steps;
    for (int i = 0; i < kFrames; ++i) steps.push_back(session->beginFrame(i, kStep));
    const Fight replayed = play(session->source(), steps);
    EXPECT_EQ(replayed.session.digest.hex(), played.session.digest.hex());
    EXPECT_EQ(replayed.report.at("enemies"), enemies);
    EXPECT_EQ(replayed.killFrames, played.killFrames);
}

// The combat layer of the music follows the tokens: a grunt struck down as it takes aggro gives its
// token back before the music hears of it; the third enemy's token brings the layer in the frame
// after, and it stays until the frame after the last token is given back (the last two, 15 s in,
// struck down by the test).
TEST(EnemyFight, TheCombatMusicComesInWithTheFirstTokenAndLeavesWithTheLast) {
    engine::ScriptedInput script = walkIntoTheField();
    const Fight fight = play(&script, std::vector<float>(kFrames, kStep), 900);
    ASSERT_EQ(fight.killFrames.size(), 2u);
    const std::vector<size_t>& tokens = fight.tokens;
    const std::vector<bool>& music = fight.combatMusic;
    ASSERT_EQ(music.size(), tokens.size());
    size_t first = static_cast<size_t>(fight.killFrames.back()) + 1;
    while (first < tokens.size() && tokens[first] == 0) ++first;
    ASSERT_LT(first + 1, tokens.size()) << "a third enemy should take aggro";
    size_t last = tokens.size() - 1;
    while (last > first && tokens[last] == 0) --last;
    ASSERT_LT(last + 2, tokens.size()) << "the last token should be given back before the end";
    EXPECT_FALSE(music[first]);
    EXPECT_TRUE(music[first + 1]);
    EXPECT_TRUE(music[last + 1]);
    EXPECT_FALSE(music[last + 2]);
    for (size_t i = 1; i < music.size(); ++i) {
        if (!music[i]) continue;
        EXPECT_TRUE(tokens[i] > 0 || tokens[i - 1] > 0) << "combat music without a token at " << i;
    }
    EXPECT_EQ(tokens.back(), 0u);
    EXPECT_FALSE(music.back());
}

}  // namespace
}  // namespace scenario_test
