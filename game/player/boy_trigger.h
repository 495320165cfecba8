#pragma once
// BoyTrigger: runs level-data actions when a collider of the masked layers enters or leaves its
// trigger volume (a mask of 0 lets every layer through).
#include <cstdint>

#include "engine/assets/fields_fwd.h"
#include "engine/core/action_list.h"
#include "engine/core/component.h"

namespace game {

class BoyTrigger : public engine::Component {
public:
    engine::ActionList<> onEnter;
    engine::ActionList<> onExit;
    uint32_t layerMask = 0;

    bool passes(const engine::GameObject& object) const;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void declareFields(engine::Fields<BoyTrigger>& f);
};

}  // namespace game
