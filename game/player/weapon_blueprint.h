#pragma once
// WeaponBlueprint: the plan of a weapon, lying in the world as a pickup. It shows the weapon's
// mesh; when the boy collects its pickup child, the weapon is unlocked and its stand opens the
// next time a scene with it starts. An arena whose last reward is a blueprint tells it which
// weapon it stands for.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/enemies/arena_blueprint.h"

namespace engine {
class MeshFilter;
}

namespace game {

struct Weapon;

class WeaponBlueprint : public engine::Component, public ArenaBlueprint {
public:
    engine::Ref<engine::MeshFilter> meshFilter;  // shows the weapon's mesh
    const Weapon* awardedWeapon = nullptr;
    engine::Ref<engine::GameObject> pickupObject;  // the child carrying the Pickup

    // Stores the weapon and shows its mesh (the holder keeps its own for a weapon without one).
    void setWeapon(const Weapon* weapon) override;
    const Weapon* getAwardedWeapon() const { return awardedWeapon; }
    engine::GameObject* pickup() const override { return pickupObject.get(); }

    void start() override;

    static void declareFields(engine::Fields<WeaponBlueprint>& f);

private:
    void showMesh();
};

}  // namespace game
