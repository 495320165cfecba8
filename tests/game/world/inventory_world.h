#pragma once
// A level for the inventory: a progress store saving into a fresh temporary folder, a level
// manager that records what the heads-up display is asked to show, the game's own resource and
// pickup kinds and pickup templates (content/), and an inventory controller wired to them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/core/component.h"
#include "engine/core/time.h"
#include "game/player/player_level.h"
#include "game/state/game_state.h"
#include "game/state/game_state_player.h"
#include "game/state/pickup_type.h"
#include "game/state/resource_list.h"
#include "game/state/resource_type.h"
#include "game/state/save_data_codec.h"
#include "game/world/inventory_controller.h"
#include "game/world/inventory_display.h"
#include "game/world/inventory_level.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/test_world.h"

namespace world_test {

struct RecordingDisplay : game::InventoryDisplay {
    struct Flight {
        const game::ResourceType* resource;
        engine::Vector3 worldPoint;
        FlightTarget target;
        engine::Vector2 offset;
        bool back;
        double time;
    };
    bool pickupAnimation = true;
    std::vector<game::ResourceList> panels;  // every list the item panel was given
    std::vector<std::pair<int, int>> meters;   // (count, max)
    std::vector<Flight> flights;

    void showItems(const game::ResourceList& resources) override { panels.push_back(resources); }
    void showImagination(std::int32_t count, std::int32_t max) override { meters.emplace_back(count, max); }
    bool hasPickupAnimation() const override { return pickupAnimation; }
    void animatePickup(const game::ResourceType* resource, const engine::Vector3& worldPoint, FlightTarget target,
                       const engine::Vector2& offset, bool back) override {
        flights.push_back({resource, worldPoint, target, offset, back, engine::time().time});
    }
};

// The level manager as the controller and the boy see it.
struct FakeLevelManager : engine::Component, game::InventoryLevel, game::PlayerLevel {
    const game::GameState* store = nullptr;
    RecordingDisplay display;
    bool showsDisplay = true;
    game::PlayerInventory* controller = nullptr;
    std::int32_t meterMax() const override { return 100; }
    const game::GameState* progressStore() const override { return store; }
    game::InventoryDisplay* inventoryDisplay() override { return showsDisplay ? &display : nullptr; }
    std::string levelName() const override { return "Forest"; }
    std::optional<engine::Vector3> currentCheckpointPosition() const override { return std::nullopt; }
    game::PlayerInventory* inventory() override { return controller; }
    game::HealthBarDisplay* healthBar() override { return nullptr; }
    game::DeathScreenUI* deathScreen() override { return nullptr; }
};

inline testing_support::TestWorld::Options optionsFor(const platform_test::TempFolder& folder, float frameTime) {
    testing_support::TestWorld::Options options = testing_support::TestWorld::withContent();
    options.dataFolder = folder.path();
    options.frameTime = frameTime;
    return options;
}

class InventoryWorld {
public:
    explicit InventoryWorld(float frameTime = testing_support::TestWorld::kFrameTime)
        : world(optionsFor(folder, frameTime)) {
        game::GameState::dropCurrentSaveData();
        configure(*store);
        managerObject = world.create("Level Manager");
        manager = managerObject->addComponent<FakeLevelManager>();
        manager->store = store.get();
        controller = makeController();
        manager->controller = controller;
    }
    ~InventoryWorld() { game::GameState::dropCurrentSaveData(); }

    void configure(game::GameState& state) const { state.resourceTypes = {gems, imagination}; }

    // A controller of the level, created (stash loaded) once its settings are made.
    game::InventoryController* makeController() {
        auto* made = world.create("Inventory")->addComponent<game::InventoryController>();
        made->levelManager = manager;
        made->imaginationResource = imagination;
        made->loadStash();
        return made;
    }

    // The record the save file holds now, read from the disk alone.
    game::SaveData onDisk() const {
        std::ifstream file(folder.path() / "kestrel.save", std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto decoded = game::decodeSaveData(bytes);
        EXPECT_TRUE(decoded.ok());
        return decoded.ok() ? decoded.value() : game::SaveData{};
    }
    // The count of a resource id in the stash on disk; nothing when it is not there.
    std::optional<std::int32_t> stashOnDisk(const std::string& id) const {
        for (const auto& entry : onDisk().playerStash) {
            if (entry.resourceID && *entry.resourceID == id) return entry.count;
        }
        return std::nullopt;
    }

    platform_test::TempFolder folder;
    testing_support::TestWorld world;
    engine::AssetDatabase content{testing_support::sourceContentFolder(), world.services().types()};
    const game::ResourceType* gems = content.load<game::ResourceType>("resource_types/gem");
    const game::ResourceType* imagination = content.load<game::ResourceType>("resource_types/imagination");
    const game::PickupType* gemPickup = content.load<game::PickupType>("pickup_types/gem");
    const game::PickupType* imaginationPickup = content.load<game::PickupType>("pickup_types/imagination");
    const game::PickupType* heartPickup = content.load<game::PickupType>("pickup_types/heart");
    std::unique_ptr<game::GameState> store = std::make_unique<game::GameState>();
    engine::GameObject* managerObject = nullptr;
    FakeLevelManager* manager = nullptr;
    game::InventoryController* controller = nullptr;
};

}  // namespace world_test
