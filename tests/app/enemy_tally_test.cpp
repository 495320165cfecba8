// The run report's enemies section: kills counted once and only for deaths, every blow the boy
// takes (his last one too, for what he had left), the boy followed across a new one, and the
// tally safe to drop before the enemies it listens to.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>

#include "app/enemy_tally.h"
#include "app/run_report.h"
#include "engine/core/game_object.h"
#include "game/enemies/enemy_health.h"
#include "game/physics/damageable.h"
#include "game/player/boy.h"
#include "game/player/player_state.h"
#include "tests/support/test_world.h"

namespace {

struct TallyWorld {
    testing_support::TestWorld world;
    app::LogCounter log;

    game::Damageable* makeBoy(float health) {
        engine::GameObject* object = world.create("Boy");
        auto* hearts = object->addComponent<game::Damageable>();
        hearts->maxHealth = health;
        hearts->setHealth(health);
        auto* state = object->addComponent<game::PlayerState>();
        auto* boy = object->addComponent<game::Boy>();
        boy->health = hearts;
        boy->playerState = state;
        return hearts;
    }
    game::Damageable* makeEnemy(const char* name) {
        engine::GameObject* object = world.create(name);
        auto* health = object->addComponent<game::Damageable>();
        health->maxHealth = 100;
        health->setHealth(100);
        health->type = game::Damageable::Type::enemy;
        object->addComponent<game::EnemyHealth>();
        return health;
    }
    nlohmann::json enemies(const app::RunTally& tally) {
        return nlohmann::json::parse(app::runReport(world.engine(), 0, log, tally)).at("enemies");
    }
};

TEST(EnemyTally, CountsKillsOnceAndOnlyDeathsAndEveryBlowTheBoyTakes) {
    TallyWorld w;
    game::Damageable* boy = w.makeBoy(100);
    game::Damageable* a = w.makeEnemy("A");
    game::Damageable* b = w.makeEnemy("B");
    game::Damageable* c = w.makeEnemy("C");
    w.world.step();
    app::RunTally tally;
    tally.observe(w.world.scene());

    a->takeDamage(500, game::Pushback::zero());
    a->takeDamage(500, game::Pushback::zero());  // already dead: no second kill
    b->takeDamage(30, game::Pushback::zero());   // hurt, alive
    engine::destroy(&c->gameObject());            // removed, not killed
    boy->takeDamage(25, game::Pushback::zero());
    w.world.step();
    tally.observe(w.world.scene());
    nlohmann::json section = w.enemies(tally);
    EXPECT_EQ(section.at("killed"), 1);
    EXPECT_EQ(section.at("alive"), 1);
    EXPECT_FLOAT_EQ(section.at("damageToBoy").get<float>(), 25);
    EXPECT_EQ(section.at("tokensHeld"), 0);

    // The last blow reports only his death: it counts the 75 he had left, not the 400 it carried.
    boy->takeDamage(400, game::Pushback::zero());
    w.world.step();
    tally.observe(w.world.scene());
    EXPECT_FLOAT_EQ(w.enemies(tally).at("damageToBoy").get<float>(), 100);
}

TEST(EnemyTally, FollowsANewBoyAndLetsGoOfEverythingWhenDropped) {
    TallyWorld w;
    game::Damageable* first = w.makeBoy(100);
    game::Damageable* enemy = w.makeEnemy("A");
    w.world.step();
    auto tally = std::make_unique<app::EnemyTally>();
    tally->observe(w.world.scene());
    first->takeDamage(10, game::Pushback::zero());
    engine::destroy(&first->gameObject());
    w.world.step();
    game::Damageable* second = w.makeBoy(200);
    w.world.step();
    tally->observe(w.world.scene());
    second->takeDamage(5, game::Pushback::zero());
    EXPECT_FLOAT_EQ(tally->damageToBoy(), 15);

    tally.reset();  // blows after it is gone reach nothing that is gone
    enemy->takeDamage(500, game::Pushback::zero());
    EXPECT_TRUE(enemy->isDead());
    second->takeDamage(5, game::Pushback::zero());
    EXPECT_FLOAT_EQ(second->health(), 190);
    w.world.step();
}

}  // namespace
