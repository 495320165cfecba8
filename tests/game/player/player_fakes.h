/*
 * Lets tests run the boy against plain objects whose public fields they set beforehand or read
 * afterwards.
 */
#pragma once
// Small stand-ins for the parts the boy talks to that are not built yet, recording what he asks
// of them.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/player/player_controls.h"
#include "game/player/player_level.h"

namespace player_test {

struct FakeCharge : engine::Component, game::ChargeControl {
    bool allowed = true;
    void setChargeAllowed(bool a) override { allowed = a; }
    bool chargeAllowed() const override { return allowed; }
};

struct FakeBar : game::HealthBarDisplay {
    // Both start at -1, so a bar that was never shown differs from one shown with 0.
    int total = -1;
    int filled = -1;
    void show(int t, int f) override { total = t; filled = f; }
};

struct FakeLevel : engine::Component, game::PlayerLevel {
    // Left empty, it means that no checkpoint has been reached.
    std::optional<engine::Vector3> checkpoint;
    FakeBar bar;
    // This and inventoryController are borrowed: a test points them at its own objects, and until
    // then the getters return null.
    game::DeathScreenUI* screen = nullptr;
    game::PlayerInventory* inventoryController = nullptr;
    std::string levelName() const override { return "Forest"; }
    std::optional<engine::Vector3> currentCheckpointPosition() const override { return checkpoint; }
    game::PlayerInventory* inventory() override { return inventoryController; }
    game::HealthBarDisplay* healthBar() override { return &bar; }
    game::DeathScreenUI* deathScreen() override { return screen; }
};

}  // namespace player_test
