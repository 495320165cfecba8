#pragma once
// What a collision hook receives: the other collider, where the two touch, and how fast they met.
// Seen from the receiving object: normals point from the other collider towards this one.
// Only valid during the hook; keep Refs, not pointers, to hold on to anything in it.
#include <cstddef>
#include <span>

#include "engine/math/vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;       // world space, midway between the two surfaces
    Vector3 normal;      // unit, from the other collider towards this one
    float separation = 0.0f;  // below zero while they overlap; resting contacts hover about zero
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;       // the other collider
    Rigidbody* rigidbody = nullptr;     // the other collider's rigidbody, or none
    Collider* thisCollider = nullptr;   // the receiver's collider in this contact
    std::span<const ContactPoint> contacts;  // empty in exit reports
    // Velocity of the other body minus this one's, before the step that found the contact
    // (a ball landing at 5 m/s on still ground sees (0, 5, 0)).
    Vector3 relativeVelocity;
    // Total impulse the solver applied to this side in the step (zero in exit reports).
    Vector3 impulse;

    GameObject& gameObject() const;  // the other collider's object
    Transform& transform() const;
    size_t contactCount() const { return contacts.size(); }
    const ContactPoint& contact(size_t index) const { return contacts[index]; }
};

}  // namespace engine
