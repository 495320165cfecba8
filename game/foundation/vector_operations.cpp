/*
 * Stateless helpers: plain comparisons and distances, a projection onto a segment, and checks for
 * finite numbers. The vector and quaternion checks reduce to the one for a single float.
 */
#include "game/foundation/vector_operations.h"

#include <cmath>

namespace game {

float biggestComponent(const engine::Vector3& v) {
    const float xy = v.x > v.y ? v.x : v.y;
    return xy > v.z ? xy : v.z;
}

float xzDistance(const engine::Vector3& a, const engine::Vector3& to) {
    const float dx = a.x - to.x;
    const float dz = a.z - to.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Projects the point onto the segment, then clamps. From (0, 0, 0) to (10, 0, 0), the point (4, 3,
// 0) gives 40 / 100 = 0.4, and (-2, 0, 0) gives -0.2, which becomes 0.
float closestPointProgress(const engine::Vector3& point, const engine::Vector3& point1, const engine::Vector3& point2) {
    const engine::Vector3 segment = point2 - point1;
    const float lengthSquared = segment.sqrMagnitude();
    if (lengthSquared == 0.0f) return 0.0f;
    const float t = engine::Vector3::dot(point - point1, segment) / lengthSquared;
    // Both comparisons of the clamp below are false for NaN, so it would pass straight through.
    if (std::isnan(t)) return 0.0f;  // only from huge or invalid input (inf / inf)
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

engine::Vector3Int round(const engine::Vector3& v) { return engine::Vector3Int::roundToInt(v); }

bool isValid(float value) { return std::isfinite(value); }
bool isValid(const engine::Vector3& v) { return isValid(v.x) && isValid(v.y) && isValid(v.z); }
bool isValid(const engine::Quaternion& q) { return isValid(q.x) && isValid(q.y) && isValid(q.z) && isValid(q.w); }

}  // namespace game
