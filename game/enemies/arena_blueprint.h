#pragma once
// ArenaBlueprint: what an arena needs of the weapon blueprint it may give as its last reward: to
// be told which weapon it stands for, and its pickup child (kept hidden while the blueprint
// appears, then shown). The weapon blueprint implements it; a component, so the arena can
// activate its object.
namespace engine {
class GameObject;
}

namespace game {

struct Weapon;

class ArenaBlueprint {
public:
    virtual ~ArenaBlueprint() = default;
    virtual void setWeapon(const Weapon* weapon) = 0;
    // The pickup child object; nullptr when it has none.
    virtual engine::GameObject* pickup() const = 0;
};

}  // namespace game
