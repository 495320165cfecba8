#pragma once
// InventoryController: the resources the boy carries through a level (one per level scene).
// They are loaded from the progress store's stash when the controller is created, grow by
// pickups, are spent at interaction points and gates, and go back to the stash, with every
// ethereal kind at 0, when resources are collected or spent and when the controller goes away.
// Writing on every collection means a run that is killed mid-level keeps what it picked up.
// Every change is announced to the listeners and mirrored on the heads-up display.
//
// The carried list is ordered by inventoryPriority, ascending: a kind collected for the first time
// goes before the first kind of equal or higher priority. Counts saturate at the int32 limits and
// a capped kind (maxAmount >= 0) stays within 0..maxAmount.
//
// Listeners are held weakly (a listener whose object is gone is skipped). One that registers
// another during a delivery sees it called from the next delivery on; one removed during a
// delivery is not called after its removal.
#include <cstdint>

#include "engine/assets/fields_fwd.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "game/player/player_level.h"
#include "game/state/inventory_counts.h"
#include "game/state/resource_list.h"

namespace game {

class GameState;
class InventoryDisplay;
class InventoryLevel;
struct ResourceType;

class InventoryController : public engine::Component, public PlayerInventory, public InventoryCounts {
public:
    class Callback {
    public:
        virtual ~Callback() = default;
        // The listener's scene object: a component's own object unless it says otherwise.
        virtual engine::GameObject* sceneObject();
        virtual void collectedResourcesUpdated(InventoryController& controller) = 0;
    };

    // Settings (level data).
    engine::Ref<InventoryLevel> levelManager;
    const GameState* gameState = nullptr;  // when unset: the level manager's
    const ResourceType* imaginationResource = nullptr;

    // State.
    ResourceList collectedResources;
    std::int32_t totalImaginationCollected = 0;  // every imagination collected this visit, before caps

    void registerCallback(Callback* listener) { callbacks_.add(listener); }
    void removeCallback(Callback* listener) { callbacks_.remove(listener); }

    GameState* getGameState() const;

    // The permanent inventory; empty without a progress store.
    ResourceList inventory() const;
    ResourceList loadInventory() const { return inventory(); }
    // Sets the permanent inventory (written to the file) and shows it in the item panel.
    void setInventory(const ResourceList& list);
    // The carried resources become a copy of the stash; the meter shows the imagination.
    void loadStash();
    // The stash becomes a copy of the carried resources with ethereal kinds at 0 (written).
    void saveStash();

    ResourceList getCollectedResources(bool excludingEthereals) const;
    // Count of the first element of that kind, 0 when none.
    int countCollectedResources(const ResourceType* ofType) const override;

    // Adds, refreshes the item panel, plays the flight from `atPoint` when animated, and counts
    // imagination towards the visit's total.
    void didCollectResources(const ResourceType* type, int count, bool animated, const engine::Vector3& atPoint) override;
    // Adds to the first element of the kind (capped) or inserts it by priority, saves the stash,
    // tells the listeners. A missing kind adds nothing.
    void addCollectedResource(const ResourceType* type, std::int32_t count);
    // The first element of the kind loses `count` (a negative count is taken as 0), never going
    // below 0; the element stays. A kind not carried changes nothing. The stash is not written.
    void removeResource(const ResourceType* type, int count) override;
    // Spends each element (kinds not carried are skipped), with the flights back to `atPoint`
    // when animated; then saves the stash and tells the listeners.
    void removeResources(const ResourceList& resources, bool animated, const engine::Vector3& atPoint);
    void sendResourcesUpdatedCallback();

    // The flights of a collection (or, with `back`, of a spending): at most ten, spread over
    // 0.4 s of game time with a little jitter.
    engine::Routine animateResourcesRoutine(const ResourceType* type, std::int32_t count, engine::Vector3 atPoint, bool back);
    void animateResourcePickup(const ResourceType* resource, const engine::Vector3& from, bool back);

    // InventoryCounts.
    std::int32_t inventoryCount(const ResourceType* type) const override;
    std::int32_t stashCount(const ResourceType* type) const override;

    void awake() override;
    void start() override;
    void onDestroy() override;

    static void declareFields(engine::Fields<InventoryController>& f);

private:
    InventoryDisplay* display() const;
    void refreshItemPanel();
    void refreshImaginationMeter();
    void startFlights(const ResourceType* type, std::int32_t count, const engine::Vector3& atPoint, bool back);

    engine::CallbackList<Callback> callbacks_;
};

}  // namespace game
