#pragma once
// PlayerPickup: what the boy needs from a pickup that touches him, with the weapon blueprint on
// its parent. The world's Pickup implements it (the world depends on the player, not back).
namespace engine {
class GameObject;
}

namespace game {

struct PickupType;
struct Weapon;

class PlayerPickup {
public:
    virtual ~PlayerPickup() = default;
    virtual bool pickupEnabled() const = 0;
    virtual const PickupType* pickupType() const = 0;
    virtual int count() const = 0;
    virtual void onPickUp() = 0;
    // The weapon named by the blueprint on the pickup's parent; null when there is none.
    virtual const Weapon* blueprintWeapon() const = 0;
    // The object destroyed once collected (the pickup's parent).
    virtual engine::GameObject* pickupRoot() = 0;
};

}  // namespace game
