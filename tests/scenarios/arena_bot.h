#pragma once
// ArenaBot: a player for the demo level who walks from the start ledge through the training
// ground's north gate, beats the camp, goes on into the arena and fights its waves, then picks
// up what they leave. Each frame it looks at the scene as a player looks at the screen (where
// the boy, the enemies and the pickups are, how hurt the boy is) and answers only with touches
// on the 1920x1080 scenario screen: one finger, kept down, drags the boy and holds still to stop
// him; a second finger taps the sword's combo in rhythm and, with the super power charged and
// enemies close, holds still to raise the force field. It fights as a careful player does: it
// turns to its enemy before it swings, steps back from a swing it sees winding up (after a
// moment to see it), breaks away from the open edges of the field and the arena's walls, and
// takes a heart when badly hurt.
//
// Its clock is the frames' unscaled time it is polled with, and its small human wobbles (where a
// finger lands) come from its own seeded random, never the game's: the same seed on the same
// level plays the same game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/input_source.h"
#include "engine/math/random.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
class Engine;
class GameObject;
}  // namespace engine

namespace game {
class Boy;
class Enemy;
struct PickupType;
}  // namespace game

namespace scenario_test {

class ArenaBot final : public engine::InputSource {
public:
    static constexpr int kScreenWidth = 1920;
    static constexpr int kScreenHeight = 1080;

    ArenaBot(engine::Engine& engine, std::uint64_t seed);

    void poll(double unscaledTime, engine::InputEvents& out) override;

    // What it is doing now ("walking to waypoint 3", "fighting Grunt 2 at 2.1"), for messages.
    const std::string& doing() const { return doing_; }
    int combosStarted() const { return combosStarted_; }
    int shieldsRaised() const { return shieldsRaised_; }
    int dodges() const { return dodges_; }

private:
    struct Finger {
        bool down = false;
        engine::Vector2 position;
        engine::Vector2 start;      // where it went down
        engine::Vector2 direction;  // of its last move on the screen
    };

    // One frame's decision.
    void decide(game::Boy& boy, engine::InputEvents& out);
    game::Enemy* nearestEnemy(const engine::Vector3& from, bool attackableOnly, float within) const;
    // The nearest pickup within reach (of one kind when `only` is given).
    std::optional<engine::Vector3> nearestPickup(const engine::Vector3& from, float within,
                                                 const game::PickupType* only = nullptr) const;
    engine::Vector3 nextWaypoint(const engine::Vector3& boy);
    // Whether the boy faces the point closely enough for the sword.
    bool facing(const game::Boy& boy, const engine::Vector3& target) const;

    // The movement finger: towards a point on the ground, or held still.
    void walkTowards(game::Boy& boy, const engine::Vector3& target, float speed, engine::InputEvents& out);
    void stop(engine::InputEvents& out);
    void placeMovementFinger(engine::Vector2 at, engine::InputEvents& out);
    engine::Vector2 screenDirection(const engine::Camera* camera, const engine::Vector2& at, const engine::Vector3& worldDirection) const;

    // The sword finger.
    void swing(engine::InputEvents& out);
    void holdShield(engine::InputEvents& out);
    void releaseSwordFinger(engine::InputEvents& out);
    engine::Vector2 swordSpot();

    engine::Engine& engine_;
    engine::Random random_;
    double now_ = 0;
    bool first_ = true;
    std::string doing_ = "waiting for the level";

    engine::Ref<game::Boy> boy_;  // the one it plays; another means the level started again
    std::vector<engine::Vector3> route_;
    size_t waypoint_ = 0;

    double dodgeUntil_ = -100;  // a step back out of a swing's reach
    engine::Vector3 dodgeTo_;
    int dodges_ = 0;
    double breakOutUntil_ = -100;  // a dash towards the middle, away from an edge
    engine::Vector3 breakOutTo_;

    Finger move_;
    bool movedThisFrame_ = false;  // the movement finger went down in this frame

    bool swordDown_ = false;
    engine::Vector2 swordAt_;
    double swordUpAt_ = 0;       // when the tap's finger lifts
    double nextTap_ = 0;
    int tapsInCombo_ = 0;
    bool shielding_ = false;
    int combosStarted_ = 0;
    int shieldsRaised_ = 0;
};

}  // namespace scenario_test
