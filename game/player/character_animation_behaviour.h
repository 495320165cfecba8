#pragma once
// CharacterAnimationBehaviour: the animation front end every animated character shares, so
// generic movers can set a walk speed without knowing whose animation it is.
#include "engine/core/component.h"

namespace game {

class CharacterAnimationBehaviour : public engine::Component {
public:
    virtual void setSpeed(float speed) = 0;
};

}  // namespace game
