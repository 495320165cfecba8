#pragma once
// AnimatorParameters: lets level-data event lists set triggers and bools on a level object's state
// machine, with a sound for the names listed in playOnTriggers.
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class AudioEffect;

class AnimatorParameters : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<AudioEffect> sound;
    std::vector<std::string> playOnTriggers;

    void setCustomTrigger(const std::string& trigger);
    void setCustomBoolTrue(const std::string& attribute);
    void setCustomBoolFalse(const std::string& attribute);

    static void declareFields(engine::Fields<AnimatorParameters>& f);

private:
    void playIfListed(const std::string& name);
};

}  // namespace game
