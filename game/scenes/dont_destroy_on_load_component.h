#pragma once
// DontDestroyOnLoadComponent: when it starts, its object survives every later scene load. Only
// whole objects at the top of a scene survive, so a child is first moved to the top (keeping
// where it is in the world).
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"

namespace game {

class DontDestroyOnLoadComponent : public engine::Component {
public:
    void start() override;

    static void declareFields(engine::Fields<DontDestroyOnLoadComponent>&) {}
};

}  // namespace game
