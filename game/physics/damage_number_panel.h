#pragma once
// DamageNumberPanel: the place on the heads-up display where damage numbers are created. The
// enemy health-bar panel implements it and makes itself the shared panel when it starts; while no
// panel is shared (menus, tests) hits show no number.
#include "engine/core/ref.h"

namespace engine {
class Transform;
}

namespace game {

class DamageNumberPanel {
public:
    virtual ~DamageNumberPanel() = default;

    // The interface element damage numbers are created under.
    virtual engine::Transform& damageNumberParent() = 0;

    // The shared panel, or none (also once it has been destroyed).
    static DamageNumberPanel* shared();
    static void setShared(DamageNumberPanel* panel);

private:
    static engine::Ref<DamageNumberPanel>& sharedRef();
};

}  // namespace game
