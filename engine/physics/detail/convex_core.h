#pragma once
// Internal to engine/physics: overlap tests for the overlap queries that answer as Bullet's narrow
// phase does, without computing how deep the shapes go.
//
// Bullet measures a box, sphere or capsule as a core (a box shrunk by its margin, a point, a
// segment) grown by a margin: two shapes overlap when their cores are closer than the two margins
// together. So a box's edges and corners are rounded by its margin (at most 0.04), except where
// Bullet's box-box detector runs (a box against a box that is part of a body), which sees sharp
// boxes. Touching alone is not overlapping.
#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace engine::detail {

struct ConvexCore {
    enum class Kind : uint8_t { Point, Segment, Box };
    Kind kind = Kind::Point;
    int axis = 1;           // segment: the local axis it lies along
    btScalar margin = 0;    // how far the shape reaches past its core
    btVector3 half{0, 0, 0};       // box: the core's half extents; segment: half its length, in [axis]
    btVector3 sharpHalf{0, 0, 0};  // box: half extents with the margin
    btTransform placement = btTransform::getIdentity();
};

// The core of a box, sphere or capsule placed in the world; false for any other shape.
bool coreOf(const btCollisionShape& shape, const btTransform& placement, ConvexCore& out);

// Unsure: too close to call without the narrow phase.
enum class Overlap : uint8_t { No, Yes, Unsure };

// As Bullet's convex algorithms decide it (margins included).
Overlap roundedOverlap(const ConvexCore& a, const ConvexCore& b);
// As Bullet's box-box detector decides it: sharp boxes. Both must be boxes.
Overlap sharpBoxOverlap(const ConvexCore& a, const ConvexCore& b);

}  // namespace engine::detail
