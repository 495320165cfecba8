#pragma once
// Small stand-ins for the parts the boy talks to, recording what he asks of them.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/player/character_body.h"
#include "game/player/player_controls.h"
#include "game/player/player_health.h"
#include "game/player/player_level.h"

namespace player_test {

struct FakeBody : engine::Component, game::CharacterBody {
    float angle = 30;
    float speed = 5;
    float velocity = 0;
    std::vector<engine::Vector3> forces;
    engine::Vector3 outside;
    void setMovement(float a, float s) override { angle = a; speed = s; }
    float getAngle() const override { return angle; }
    float getVelocity() const override { return velocity; }
    void addForce(const engine::Vector3& force) override { forces.push_back(force); }
    engine::Vector3 calculateOutsideForces() const override { return outside; }
};

// Damageable's contract as far as the boy uses it: listeners hear a surviving hit or the death.
struct FakeHealth : engine::Component, game::PlayerHealth {
    float current = 300;
    float maximum = 300;
    std::vector<Callback*> listeners;
    float health() const override { return current; }
    void setHealth(float h) override { current = h; }
    float maxHealth() const override { return maximum; }
    void setMaxHealth(float m) override { maximum = m; }
    bool takeDamage(float amount, const game::HitPushback& push, const std::vector<game::HitEffect>* effects) override {
        current -= amount;
        for (Callback* listener : listeners) {
            if (current > 0) {
                listener->onDamage(*this, amount, push, effects);
            } else {
                listener->onDeath(*this);
            }
        }
        return true;
    }
    void regainHealth(int amount) override { current = std::min(maximum, std::max(0.0f, current + static_cast<float>(amount))); }
    void registerCallback(Callback* callback) override { listeners.push_back(callback); }
};

struct FakeControl : engine::Component, game::MovementControl {
    int resets = 0;
    bool inputEnabled = true;
    void resetInput(bool) override { ++resets; }
    void setEnableInput(bool enable) override { inputEnabled = enable; }
};

struct FakeCharge : engine::Component, game::ChargeControl {
    bool allowed = true;
    void setChargeAllowed(bool a) override { allowed = a; }
    bool chargeAllowed() const override { return allowed; }
};

struct FakeBar : game::HealthBarDisplay {
    int total = -1;
    int filled = -1;
    void show(int t, int f) override { total = t; filled = f; }
};

struct FakeLevel : engine::Component, game::PlayerLevel {
    std::optional<engine::Vector3> checkpoint;
    FakeBar bar;
    game::DeathScreenUI* screen = nullptr;
    game::PlayerInventory* inventoryController = nullptr;
    std::string levelName() const override { return "Forest"; }
    std::optional<engine::Vector3> currentCheckpointPosition() const override { return checkpoint; }
    game::PlayerInventory* inventory() override { return inventoryController; }
    game::HealthBarDisplay* healthBar() override { return &bar; }
    game::DeathScreenUI* deathScreen() override { return screen; }
};

}  // namespace player_test
