#pragma once
// InventoryDisplay: what the inventory shows on the heads-up display: the item panel, the
// imagination meter and the little flights of collected or spent resources between the world and
// them. The game canvas (GameCanvas, game/ui) implements it; a level without one shows nothing.
#include <cstdint>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace game {

struct ResourceList;
struct ResourceType;

class InventoryDisplay {
public:
    enum class FlightTarget { itemPanel, imaginationMeter };

    virtual ~InventoryDisplay() = default;

    // The item panel lists these resources (in order), replacing what it showed.
    virtual void showItems(const ResourceList& resources) = 0;
    // The imagination meter shows `count` against `max`.
    virtual void showImagination(std::int32_t count, std::int32_t max) = 0;
    // Whether the item panel has its pickup animation; flights play only then.
    virtual bool hasPickupAnimation() const = 0;
    // One flight of `resource` from the world point to the target (offset on screen by
    // `screenOffset`), or from the target to the world point when `back`.
    virtual void animatePickup(const ResourceType* resource, const engine::Vector3& worldPoint, FlightTarget target,
                               const engine::Vector2& screenOffset, bool back) = 0;
};

}  // namespace game
