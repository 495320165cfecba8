#include "tests/scenarios/arena_bot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game/enemies/enemy.h"
#include "game/physics/damageable.h"
#include "game/player/boy.h"
#include "game/player/player_swipe_movement.h"
#include "game/player/player_tap_to_attack.h"
#include "game/player/super_power.h"
#include "game/player/touch_input.h"
#include "game/state/pickup_type.h"
#include "game/world/pickup.h"

namespace scenario_test {
namespace {

constexpr int kMoveFinger = 0;
constexpr int kSwordFinger = 1;

// Where the movement finger stays on the screen (a margin all round).
constexpr float kLeft = 200, kRight = 1720, kBottom = 150, kTop = 930;
// A stroke moved this far from where it went down is a swipe to the sword too (it takes 35).
constexpr float kSwipeSettled = 40;

// Reach: the sword's cone reaches 5; the boy swings from a little inside it, and runs at full
// speed to an enemy further than 5.
constexpr float kStrikeDistance = 3.0f;
constexpr float kApproachDistance = 5.0f;
constexpr float kKeepComboDistance = 5.0f;
// The sword's cone is 65 degrees either side; he turns to an enemy more than 30 off his heading.
constexpr float kFacingDegrees = 30;
constexpr float kTurningSpeed = 2;
// Enemies this near are fought rather than walked past.
constexpr float kEngageDistance = 10.0f;
constexpr float kPickupDistance = 12.0f;
// What lies further above or below him than this is off the ground, out of sight.
constexpr float kSightHeight = 4.0f;

// The middles of the enemy field and of the arena, beyond its gate.
constexpr float kArenaGateZ = 36.25f;
const engine::Vector3 kFieldMiddle{-8, 0, 27};
const engine::Vector3 kArenaMiddle{-8, 0, 47};
constexpr float kHalfWidth = 8;        // both run from x -16 to 0
constexpr float kFieldHalfDepth = 9;   // z 18 to 36
constexpr float kArenaHalfDepth = 11;  // z 36 to 58
constexpr float kEdgeMargin = 1.8f;
// A swing winding up (its 0.7 s clip lands the blow halfway through) is stepped back from, once
// he has had a human moment (a seventh of a second) to see it coming.
constexpr float kDodgeDistance = 3.5f;
constexpr double kReaction = 0.2;
constexpr double kDodgeBefore = 0.4;
constexpr double kDodgeTime = 0.35;
constexpr double kBreakOutTime = 0.6;
constexpr double kBreakOutPause = 1.5;  // between two break-outs
// Hurt this much, he goes for a heart that lies near, fight or no fight.
constexpr float kWantsHeart = 150;
constexpr float kHeartDistance = 8;

// The combo's rhythm: a tap every 0.3 s, a breath after the third swing.
constexpr double kTapLength = 0.05;
constexpr double kTapInterval = 0.3;
constexpr double kAfterCombo = 1.0;
constexpr double kShieldHold = 0.9;

float flatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool inside(const engine::Vector2& p) { return p.x >= kLeft && p.x <= kRight && p.y >= kBottom && p.y <= kTop; }

engine::Vector2 clampToMargin(engine::Vector2 p) {
    return {std::clamp(p.x, kLeft, kRight), std::clamp(p.y, kBottom, kTop)};
}

std::string describe(const engine::Vector3& p) {
    std::ostringstream text;
    text.precision(3);
    text << "(" << p.x << ", " << p.z << ")";
    return text.str();
}

}  // namespace

ArenaBot::ArenaBot(engine::Engine& engine, std::uint64_t seed) : engine_(engine), random_(seed) {
    // Along the start ledge, up the training ground east of the targets and west of the gem rock,
    // through the north gate, up the field past the camp, and through the arena's entrance.
    route_ = {{-4, 0, 1}, {-4.5f, 0, 10}, {-7, 0, 16.5f}, {-7, 0, 21}, {-8, 0, 30}, {-8, 0, 40}, {-8, 0, 45}};
}

void ArenaBot::poll(double unscaledTime, engine::InputEvents& out) {
    now_ = unscaledTime;
    if (first_) {
        // The scenario's screen, and a touch screen: the replay sees the same.
        out.push_back(engine::InputEvent::screenSize(kScreenWidth, kScreenHeight));
        out.push_back(engine::InputEvent::devices(true, false));
        first_ = false;
        return;
    }
    movedThisFrame_ = false;
    if (swordDown_ && !shielding_ && now_ >= swordUpAt_) releaseSwordFinger(out);
    if (shielding_ && now_ >= swordUpAt_) {
        releaseSwordFinger(out);
        shielding_ = false;
    }
    game::Boy* boy = engine_.scene().findObjectOfType<game::Boy>();
    if (!boy) {
        doing_ = "waiting for the boy";
        return;
    }
    if (boy != boy_.get()) {
        // The level (re)started: from the start of the way.
        boy_ = boy;
        waypoint_ = 0;
        tapsInCombo_ = 0;
    }
    decide(*boy, out);
}

game::Enemy* ArenaBot::nearestEnemy(const engine::Vector3& from, bool attackableOnly, float within) const {
    game::Enemy* nearest = nullptr;
    float best = within;
    for (game::Enemy* enemy : engine_.scene().findObjectsOfType<game::Enemy>()) {
        game::Damageable* health = enemy->damagable.get();
        if (!health) health = enemy->getComponent<game::Damageable>();
        if (!health || health->isDead() || health->hasDied()) continue;
        // A wave that has only appeared stands frozen, and a blow would not tell: it is waited for.
        if (attackableOnly && !health->enabled()) continue;
        const engine::Vector3 at = enemy->transform().position();
        if (std::abs(at.y - from.y) > kSightHeight) continue;
        const float distance = flatDistance(from, at);
        if (distance < best) {
            best = distance;
            nearest = enemy;
        }
    }
    return nearest;
}

std::optional<engine::Vector3> ArenaBot::nearestPickup(const engine::Vector3& from, float within,
                                                       const game::PickupType* only) const {
    std::optional<engine::Vector3> nearest;
    float best = within;
    for (game::Pickup* pickup : engine_.scene().findObjectsOfType<game::Pickup>()) {
        if (!pickup->pickupEnabled() || (only && pickup->pickupType() != only)) continue;
        const engine::Vector3 at = pickup->transform().position();
        // Fallen off the ground, out of sight.
        if (std::abs(at.y - from.y) > kSightHeight) continue;
        const float distance = flatDistance(from, at);
        if (distance < best) {
            best = distance;
            nearest = at;
        }
    }
    return nearest;
}

engine::Vector3 ArenaBot::nextWaypoint(const engine::Vector3& boy) {
    // Reached, or (once in the field, where fights push him about) left behind up the screen.
    while (waypoint_ + 1 < route_.size()) {
        const engine::Vector3& at = route_[waypoint_];
        const bool reached = flatDistance(boy, at) < 0.8f;
        const bool passed = waypoint_ >= 3 && boy.z > at.z;
        if (!reached && !passed) break;
        ++waypoint_;
    }
    return route_[waypoint_];
}

void ArenaBot::decide(game::Boy& boy, engine::InputEvents& out) {
    const engine::Vector3 at = boy.transform().position();
    game::Damageable* health = boy.health.get();
    if (health && health->isDead()) {
        doing_ = "lying dead at " + describe(at);
        stop(out);
        return;
    }

    // Badly hurt: a heart first.
    if (health && health->health() <= kWantsHeart) {
        if (std::optional<engine::Vector3> heart = nearestPickup(at, kHeartDistance, boy.heartPickup)) {
            doing_ = "going for a heart at " + describe(*heart) + " from " + describe(at);
            walkTowards(boy, *heart, 10.0f, out);
            return;
        }
    }

    // A fight: the nearest enemy that can be struck.
    if (game::Enemy* enemy = nearestEnemy(at, true, kEngageDistance)) {
        const engine::Vector3 target = enemy->transform().position();
        const float distance = flatDistance(at, target);
        doing_ = "fighting " + enemy->gameObject().name() + " at " + describe(target) + " from " + describe(at);
        // Crowded with the power charged: the force field.
        game::SuperPower* power = boy.tapAttack ? boy.tapAttack->superPower.get() : nullptr;
        int close = 0;
        for (game::Enemy* other : engine_.scene().findObjectsOfType<game::Enemy>()) {
            game::Damageable* h = other->damagable.get();
            if (h && !h->isDead() && h->enabled() && flatDistance(at, other->transform().position()) < 3.5f) ++close;
        }
        if (power && power->powerLevel > 0 && close >= 2 && !power->isActivated && !swordDown_ && tapsInCombo_ == 0 &&
            move_.down && engine::Vector2::distance(move_.position, move_.start) > kSwipeSettled) {
            stop(out);
            holdShield(out);
            return;
        }
        // An enemy close by winding up a swing: he steps out of its reach before the blow lands.
        if (now_ >= dodgeUntil_) {
            for (game::Enemy* other : engine_.scene().findObjectsOfType<game::Enemy>()) {
                game::Damageable* h = other->damagable.get();
                if (!h || h->isDead() || flatDistance(at, other->transform().position()) > kDodgeDistance) continue;
                const engine::Animator* body = other->gameObject().getComponentInChildren<engine::Animator>();
                const engine::Animator::StateInfo state = body ? body->currentState() : engine::Animator::StateInfo{};
                if (state.isName("Attack") && state.normalizedTime >= kReaction && state.normalizedTime < kDodgeBefore) {
                    dodgeUntil_ = now_ + kDodgeTime;
                    engine::Vector3 away = at - other->transform().position();
                    away.y = 0;
                    dodgeTo_ = at + away.normalized() * 3.0f;
                    ++dodges_;
                    break;
                }
            }
        }
        if (now_ < dodgeUntil_) {
            doing_ = "stepping back from a swing at " + describe(at);
            walkTowards(boy, dodgeTo_, 10.0f, out);
            if (tapsInCombo_ > 0 && distance <= kKeepComboDistance) swing(out);
            return;
        }

        // Pushed against an edge of the ground (off which he would fall) or a wall (where he is
        // cornered), he breaks out towards the middle for a moment.
        const bool inArena = at.z > kArenaGateZ;
        const engine::Vector3 middle = inArena ? kArenaMiddle : kFieldMiddle;
        const float halfDepth = inArena ? kArenaHalfDepth : kFieldHalfDepth;
        const bool nearEdge = std::abs(at.x - middle.x) > kHalfWidth - kEdgeMargin ||
                              std::abs(at.z - middle.z) > halfDepth - kEdgeMargin;
        if (nearEdge && distance < kApproachDistance && now_ >= breakOutUntil_ + kBreakOutPause) {
            breakOutUntil_ = now_ + kBreakOutTime;
            breakOutTo_ = middle;
        }
        if (now_ < breakOutUntil_) {
            doing_ = "breaking out towards the middle from " + describe(at) + ", " + enemy->gameObject().name() + " at " + describe(target);
            walkTowards(boy, breakOutTo_, 10.0f, out);
            return;
        }
        if (distance > kStrikeDistance) {
            walkTowards(boy, target, distance > kApproachDistance ? 10.0f : 6.0f, out);
        } else if (!facing(boy, target)) {
            // Standing, he keeps the heading of his last step (where the sword points): a small
            // step towards the enemy turns him to it.
            walkTowards(boy, target, kTurningSpeed, out);
        } else {
            stop(out);
        }
        if (distance <= kStrikeDistance || (tapsInCombo_ > 0 && distance <= kKeepComboDistance)) swing(out);
        return;
    }
    tapsInCombo_ = 0;

    // Enemies that have appeared but are not yet set on him: he waits for them where he is.
    if (nearestEnemy(at, false, kEngageDistance)) {
        doing_ = "waiting for a wave at " + describe(at);
        stop(out);
        return;
    }

    if (std::optional<engine::Vector3> pickup = nearestPickup(at, kPickupDistance)) {
        doing_ = "collecting at " + describe(*pickup) + " from " + describe(at);
        walkTowards(boy, *pickup, std::clamp(flatDistance(at, *pickup) * 3, 3.0f, 10.0f), out);
        return;
    }

    const engine::Vector3 target = nextWaypoint(at);
    const float distance = flatDistance(at, target);
    doing_ = "walking to waypoint " + std::to_string(waypoint_) + " " + describe(target) + " from " + describe(at);
    if (distance < 0.4f) {
        stop(out);
    } else {
        walkTowards(boy, target, std::clamp(distance * 3, 2.0f, 10.0f), out);
    }
}

bool ArenaBot::facing(const game::Boy& boy, const engine::Vector3& target) const {
    engine::Vector3 ahead = boy.transform().forward();
    engine::Vector3 way = target - boy.transform().position();
    ahead.y = 0;
    way.y = 0;
    if (way.magnitude() < 1e-3f || ahead.magnitude() < 1e-3f) return true;
    return engine::Vector3::dot(ahead.normalized(), way.normalized()) >= std::cos(kFacingDegrees * 3.14159265f / 180);
}

// --- movement finger ----------------------------------------------------------------------------

engine::Vector2 ArenaBot::screenDirection(const engine::Camera* camera, const engine::Vector2& at,
                                          const engine::Vector3& worldDirection) const {
    // Where the finger is, the ground it covers and the ground a step along the way, as the
    // movement's camera shows them.
    if (camera) {
        if (std::optional<engine::Vector3> ground = game::touch_input::groundPoint(*camera, {at.x, at.y, 0})) {
            const engine::Vector3 ahead = camera->worldToScreenPoint(*ground + worldDirection);
            const engine::Vector2 step{ahead.x - at.x, ahead.y - at.y};
            if (step.magnitude() > 1e-3f) return step.normalized();
        }
    }
    // Looking up the level from behind: up the screen is up the level.
    return engine::Vector2{worldDirection.x, worldDirection.z}.normalized();
}

void ArenaBot::placeMovementFinger(engine::Vector2 at, engine::InputEvents& out) {
    at = clampToMargin(at + engine::Vector2{random_.range(-15.0f, 15.0f), random_.range(-15.0f, 15.0f)});
    move_.down = true;
    move_.position = at;
    move_.start = at;
    movedThisFrame_ = true;
    out.push_back(engine::InputEvent::fingerDown(kMoveFinger, at));
}

void ArenaBot::walkTowards(game::Boy& boy, const engine::Vector3& target, float speed, engine::InputEvents& out) {
    engine::Vector3 way = target - boy.transform().position();
    way.y = 0;
    if (way.magnitude() < 1e-3f) return stop(out);
    way = way.normalized();
    const engine::Camera* camera = boy.movement ? boy.movement->touchesCamera.get() : nullptr;
    if (!move_.down) {
        // A new stroke, begun where it has room to run.
        const engine::Vector2 guess = engine::Vector2{way.x, way.z}.normalized();
        placeMovementFinger(engine::Vector2{960, 540} - guess * 380.0f, out);
        return;
    }
    const engine::Vector2 direction = screenDirection(camera, move_.position, way);
    // A finger crossing a hundredth of the screen in a frame is full speed (10); a fresh stroke
    // counts only once it is 20 pixels from where it went down, so it gets there quickly.
    const float w = static_cast<float>(kScreenWidth);
    const float h = static_cast<float>(kScreenHeight);
    const float perPixel = std::sqrt((direction.x / w) * (direction.x / w) + (direction.y / h) * (direction.y / h));
    float pixels = (speed / 1000.0f) / std::max(perPixel, 1e-6f);
    if (engine::Vector2::distance(move_.position, move_.start) <= 21) pixels = std::max(pixels, 12.0f);
    const engine::Vector2 next = move_.position + direction * pixels;
    if (!inside(next)) {
        // Out of room: lift, and put the finger down again next frame.
        out.push_back(engine::InputEvent::fingerUp(kMoveFinger, move_.position));
        move_.down = false;
        return;
    }
    move_.direction = direction;
    move_.position = next;
    out.push_back(engine::InputEvent::fingerMove(kMoveFinger, next));
}

void ArenaBot::stop(engine::InputEvents& out) {
    // A finger held still stops him at once, but only one that has moved: a fresh touch lets him
    // coast on, and a touch that never moved would become a hold.
    if (!move_.down) {
        placeMovementFinger({960, 540}, out);
        move_.direction = engine::Vector2{0, 1};
        return;
    }
    if (engine::Vector2::distance(move_.position, move_.start) > kSwipeSettled) return;
    engine::Vector2 creep = move_.position + move_.direction * 2.5f;
    if (!inside(creep)) {
        move_.direction = move_.direction * -1.0f;
        creep = move_.position + move_.direction * 2.5f;
    }
    move_.position = creep;
    out.push_back(engine::InputEvent::fingerMove(kMoveFinger, creep));
}

// --- sword finger -------------------------------------------------------------------------------

engine::Vector2 ArenaBot::swordSpot() {
    // Low on the right, off the boy and his enemies; never on an interface element.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const engine::Vector2 spot{1680 + random_.range(-40.0f, 40.0f), 200 + random_.range(-40.0f, 40.0f)};
        const engine::EventSystem* events = engine::EventSystem::current();
        if (!events || !events->isPointerOverUIElement(spot)) return spot;
    }
    return {1680, 420};
}

void ArenaBot::swing(engine::InputEvents& out) {
    // The sword finger taps only beside a movement finger that is down and settled: a touch that
    // begins alone would be taken for the movement's.
    if (swordDown_ || now_ < nextTap_ || !move_.down || movedThisFrame_) return;
    swordAt_ = swordSpot();
    swordDown_ = true;
    swordUpAt_ = now_ + kTapLength;
    out.push_back(engine::InputEvent::fingerDown(kSwordFinger, swordAt_));
    if (tapsInCombo_ == 0) ++combosStarted_;
    ++tapsInCombo_;
    if (tapsInCombo_ < 3) {
        nextTap_ = now_ + kTapInterval;
    } else {
        nextTap_ = now_ + kAfterCombo;
        tapsInCombo_ = 0;
    }
}

void ArenaBot::holdShield(engine::InputEvents& out) {
    if (swordDown_ || movedThisFrame_) return;
    swordAt_ = swordSpot();
    swordDown_ = true;
    shielding_ = true;
    swordUpAt_ = now_ + kShieldHold;
    ++shieldsRaised_;
    out.push_back(engine::InputEvent::fingerDown(kSwordFinger, swordAt_));
}

void ArenaBot::releaseSwordFinger(engine::InputEvents& out) {
    if (!swordDown_) return;
    out.push_back(engine::InputEvent::fingerUp(kSwordFinger, swordAt_));
    swordDown_ = false;
}

}  // namespace scenario_test
