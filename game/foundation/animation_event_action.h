#pragma once
// AnimationEventAction: turns a named event of an animation clip into level-data actions. The
// clip calls animationEventAction(name); `onEvent` runs when the name equals `animationName`
// exactly (letter case included).
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/core/action_list.h"
#include "engine/core/component.h"

namespace game {

class AnimationEventAction : public engine::Component {
public:
    std::string animationName;
    engine::ActionList<> onEvent;

    void animationEventAction(const std::string& name);

    static void declareFields(engine::Fields<AnimationEventAction>& f);
};

}  // namespace game
