#pragma once
// CharacterBody: what the boy needs from his hovering body. In levels a LevitatingBody serves it
// from the real Levitating; tests may give the boy any component that implements it.
#include "engine/math/vector3.h"

namespace game {

class CharacterBody {
public:
    virtual ~CharacterBody() = default;
    // Heading in degrees (0 along +z, 90 along +x) and ground speed.
    virtual void setMovement(float angle, float speed) = 0;
    virtual float getAngle() const = 0;
    // Length of the body's velocity; 0 below 0.01.
    virtual float getVelocity() const = 0;
    // Adds an outside force (a push) to the body.
    virtual void addForce(const engine::Vector3& force) = 0;
    // Sum of the outside forces acting now.
    virtual engine::Vector3 calculateOutsideForces() const = 0;
};

}  // namespace game
