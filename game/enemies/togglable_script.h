#pragma once
// TogglableScript: a part of an encounter that the script switcher turns on and off (area damage,
// a spawner, a tint ...). Each kind decides what "on" and "off" mean.
//
// Kept header-only, with no out-of-line virtual function, so that lower folders (the area damage
// in game/physics) can derive from it without linking the encounter scripts.
//
// setEnabled here is the switch of the encounter, not the component's own switch, which it hides:
// reach that one as engine::Component::setEnabled.
#include "engine/core/component.h"

namespace game {

class TogglableScript : public engine::Component {
public:
    virtual void setEnabled(bool enabled) = 0;

    // Level-data event lists switch it by this operation (it takes the place of the component's own).
    template <typename F>
    static void declareFields(F& f) {
        f.operation("setEnabled", &TogglableScript::setEnabled);
    }

protected:
    TogglableScript() = default;
};

}  // namespace game
