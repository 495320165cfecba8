/*
 * Keeps the list of resources carried through a level and passes its changes to the stash, the
 * listeners and the display. awake loads the list, didCollectResources and addCollectedResource
 * grow it, removeResource and removeResources shrink it, and onDestroy writes it back. The stash
 * and the permanent inventory both belong to the player part of the GameState. Without a
 * GameState, loading and saving do nothing and the carried list lives in memory only; without a
 * display, the drawing steps are skipped.
 */
#include "game/world/inventory_controller.h"

#include <algorithm>
#include <limits>

#include "engine/assets/asset.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/state/game_state.h"
#include "game/state/game_state_player.h"
#include "game/state/resource_and_count_inventory_comparer.h"
#include "game/state/resource_type.h"
#include "game/world/inventory_display.h"
#include "game/world/inventory_level.h"

namespace game {
namespace {

// Callers add in 64 bits and narrow here, so a sum past the limit stops there instead of wrapping:
// 2147483647 plus 5 stays 2147483647.
std::int32_t saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A capped kind (maxAmount >= 0) keeps its count within 0..maxAmount.
std::int32_t capped(const ResourceType& type, std::int64_t count) {
    // With maxAmount 10, a total of 13 becomes 10 and a total of -3 becomes 0. A kind without a
    // cap is not raised to 0, so a negative total stays negative.
    if (type.maxAmount >= 0) return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, type.maxAmount));
    return saturated(count);
}

}  // namespace

engine::GameObject* InventoryController::Callback::sceneObject() {
    // The cast goes sideways from the listener interface to Component, which works for an object
    // that derives from both. Any other listener gets nullptr here and must override this method,
    // or sendResourcesUpdatedCallback skips it.
    auto* component = dynamic_cast<engine::Component*>(this);
    return component ? &component->gameObject() : nullptr;
}

void InventoryController::declareFields(engine::Fields<InventoryController>& f) {
    f.field("levelManager", &InventoryController::levelManager)
        .field("gameState", &InventoryController::gameState)
        .field("imaginationResource", &InventoryController::imaginationResource)
        .field("collectedResources", &InventoryController::collectedResources)
        .field("totalImaginationCollected", &InventoryController::totalImaginationCollected);
    f.operation("saveStash", &InventoryController::saveStash).operation("loadStash", &InventoryController::loadStash);
}

GameState* InventoryController::getGameState() const {
    const GameState* store = gameState;
    // The controller's own setting wins over the level's store. Both are held as const, so the one
    // chosen is made writable through mutableAsset.
    if (!store) {
        if (const InventoryLevel* level = levelManager.get()) store = level->progressStore();
    }
    return store ? &engine::mutableAsset(*store) : nullptr;
}

InventoryDisplay* InventoryController::display() const {
    InventoryLevel* level = levelManager.get();
    return level ? level->inventoryDisplay() : nullptr;
}

ResourceList InventoryController::inventory() const {
    GameState* store = getGameState();
    return store ? store->player().inventory() : ResourceList::emptyList();
}

void InventoryController::setInventory(const ResourceList& list) {
    GameState* store = getGameState();
    if (!store) return;
    store->player().setInventory(list);
    // The panel now lists the permanent inventory; the next refreshItemPanel, for example after a
    // pickup, puts the carried resources back.
    if (InventoryDisplay* shown = display()) shown->showItems(list);
}

void InventoryController::loadStash() {
    GameState* store = getGameState();
    if (!store) return;
    // The stash replaces the carried list, it is not merged in, so changes not yet saved are
    // dropped. Only the meter is redrawn here: the listeners are not told, and the item panel is
    // filled in start.
    collectedResources = store->player().stash();
    refreshImaginationMeter();
}

void InventoryController::saveStash() {
    GameState* store = getGameState();
    if (!store) return;
    // Clearing works on a copy, so the ethereal counts are zeroed in the stash while the player
    // goes on carrying them.
    ResourceList stash = collectedResources;
    stash.clearEtherealResources();
    store->player().setStash(std::move(stash));
}

ResourceList InventoryController::getCollectedResources(bool excludingEthereals) const {
    if (!excludingEthereals) return collectedResources;
    ResourceList kept;
    for (const ResourceAndCount& element : collectedResources.elements) {
        // Ethereal kinds are left out of the result altogether, unlike in saveStash, where they
        // are cleared. An element without a type is kept.
        if (element.type && element.type->isEthereal) continue;
        kept.elements.push_back(element);
    }
    return kept;
}

int InventoryController::countCollectedResources(const ResourceType* ofType) const {
    return collectedResources.countResource(ofType);
}

void InventoryController::didCollectResources(const ResourceType* type, int count, bool animated,
                                              const engine::Vector3& atPoint) {
    // This call already saves and tells the listeners, so they run before the panel and the meter
    // are redrawn.
    addCollectedResource(type, count);
    refreshItemPanel();
    if (animated) startFlights(type, count, atPoint, false);
    // The null check keeps a missing kind from matching an unset imaginationResource. The total
    // grows by what was collected, not by what the cap let in: with a cap of 10 and 8 carried,
    // collecting 5 leaves 10 carried but adds 5 to the total.
    if (type && type == imaginationResource) {
        totalImaginationCollected = saturated(std::int64_t{totalImaginationCollected} + count);
        refreshImaginationMeter();
    }
}

void InventoryController::addCollectedResource(const ResourceType* type, std::int32_t count) {
    if (!type) return;  // a pickup kind without its resource: nothing to count
    std::vector<ResourceAndCount>& elements = collectedResources.elements;
    if (const auto index = collectedResources.indexOfResource(type)) {
        elements[*index].count = capped(*type, std::int64_t{elements[*index].count} + count);
    } else {
        // A new kind is capped before it goes in: 15 of a kind with maxAmount 10 starts at 10.
        const ResourceAndCount added{type, capped(*type, count)};
        const std::size_t at = ResourceAndCountInventoryComparer{}.insertionIndex(elements, added);
        elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(at), added);
    }
    // At once, so that quitting (or a crash) right after a pickup keeps it.
    saveStash();
    sendResourcesUpdatedCallback();
}

void InventoryController::removeResource(const ResourceType* type, int count) {
    const auto index = collectedResources.indexOfResource(type);
    if (!index) return;
    ResourceAndCount& element = collectedResources.elements[*index];
    // The inner max keeps a negative count from adding, the outer one stops at 0: 3 minus 5 gives
    // 0, and 3 minus -2 stays 3.
    element.count = static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{element.count} - std::max(count, 0), 0));
    if (type == imaginationResource) refreshImaginationMeter();
    refreshItemPanel();
    // The lower count reaches the stash with a later saveStash, such as that of the next pickup or
    // of onDestroy.
    sendResourcesUpdatedCallback();
}

void InventoryController::removeResources(const ResourceList& resources, bool animated, const engine::Vector3& atPoint) {
    // A copy: the list handed in may be this controller's own.
    const std::vector<ResourceAndCount> spent = resources.elements;
    for (const ResourceAndCount& price : spent) {
        // Each price is looked up and charged by itself, so a kind listed twice is paid twice: 10
        // carried with prices 3 and 4 leaves 3.
        const auto index = collectedResources.indexOfResource(price.type);
        if (!index) continue;
        ResourceAndCount& element = collectedResources.elements[*index];
        element.count =
            static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{element.count} - std::max(price.count, 0), 0));
        // The flights follow the price, not the amount taken: 2 carried against a price of 5 still
        // sends five.
        if (animated) startFlights(price.type, price.count, atPoint, true);
        if (price.type == imaginationResource) refreshImaginationMeter();
    }
    // Done once after the loop, so the listeners see the whole price paid and not a state halfway
    // through. It also runs when no kind matched.
    refreshItemPanel();
    saveStash();
    sendResourcesUpdatedCallback();
}

void InventoryController::sendResourcesUpdatedCallback() {
    callbacks_.notify([&](Callback& listener) {
        engine::GameObject* object = listener.sceneObject();
        if (!object || !object->alive()) return;
        listener.collectedResourcesUpdated(*this);
    });
}

void InventoryController::startFlights(const ResourceType* type, std::int32_t count, const engine::Vector3& atPoint,
                                       bool back) {
    // Nothing would fly without the display, and an inactive controller cannot run routines.
    if (count < 1 || !gameObject().activeInHierarchy()) return;
    startRoutine(animateResourcesRoutine(type, count, atPoint, back));
}

// The point is taken by value because the routine runs on after its caller has returned; a
// reference could dangle after the first wait.
engine::Routine InventoryController::animateResourcesRoutine(const ResourceType* type, std::int32_t count,
                                                             engine::Vector3 atPoint, bool back) {
    const std::int32_t flights = std::min(count, 10);
    if (flights < 1) co_return;
    // Four resources give four flights 0.1 s apart, and 25 give ten flights 0.04 s apart, each
    // wait lengthened by 0.01 to 0.05 s of jitter.
    const float interval = 0.4f / static_cast<float>(flights);
    for (std::int32_t i = 0; i < flights; ++i) {
        animateResourcePickup(type, atPoint, back);
        co_await engine::waitSeconds(interval + engine::sharedRandom().range(0.01f, 0.05f));
    }
}

void InventoryController::animateResourcePickup(const ResourceType* resource, const engine::Vector3& from, bool back) {
    // The display is looked up again for every flight, since the routine spans many frames and the
    // level may stop showing one in between.
    InventoryDisplay* shown = display();
    if (!shown || !shown->hasPickupAnimation()) return;
    if (resource && resource == imaginationResource) {
        shown->animatePickup(resource, from, InventoryDisplay::FlightTarget::imaginationMeter, engine::Vector2(32, -32), back);
    } else {
        shown->animatePickup(resource, from, InventoryDisplay::FlightTarget::itemPanel, engine::Vector2(0, 0), back);
    }
}

void InventoryController::refreshItemPanel() {
    if (InventoryDisplay* shown = display()) shown->showItems(collectedResources);
}

void InventoryController::refreshImaginationMeter() {
    // The level itself is needed here as well as its display, because meterMax comes from it.
    InventoryLevel* level = levelManager.get();
    InventoryDisplay* shown = level ? level->inventoryDisplay() : nullptr;
    if (shown) shown->showImagination(collectedResources.countResource(imaginationResource), level->meterMax());
}

std::int32_t InventoryController::inventoryCount(const ResourceType* type) const { return inventory().countResource(type); }

// Reads the live carried list, not the saved stash, so ethereal kinds count here with their
// current amounts.
std::int32_t InventoryController::stashCount(const ResourceType* type) const { return countCollectedResources(type); }

void InventoryController::awake() { loadStash(); }

void InventoryController::start() {
    // The permanent inventory first, then the carried resources, which stay shown.
    if (InventoryDisplay* shown = display()) {
        shown->showItems(inventory());
        shown->showItems(collectedResources);
    }
}

// Also saves what removeResource took away since the last write.
void InventoryController::onDestroy() { saveStash(); }

}  // namespace game
