#pragma once
// DropItems: items that hang (in a tree, under a ledge) until the level drops them. While they
// hang their pickups' colliders are off, so they cannot be collected; drop() (bound to an event
// in the level data) works once: every item still there falls with gravity, pushed up and spun a
// little, and can be collected; then the component switches itself off.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody;
}

namespace game {

class DropItems : public engine::Component {
public:
    float upForce = 10;
    float rotateForce = 10;
    std::vector<engine::Ref<engine::Rigidbody>> droppedObjects;  // each with a pickup among its children

    void start() override;
    void drop();

    static void declareFields(engine::Fields<DropItems>& f);
};

}  // namespace game
