/*
 * Box growth and queries work per axis on the min and max corners derived from the stored centre
 * and extents. Growing converts the combined corners back through fromMinMax, and transformed
 * builds its result by repeated encapsulate calls.
 */
#include "engine/math/bounds.h"

#include <algorithm>

namespace engine {

void Bounds::encapsulate(const Vector3& point) { *this = fromMinMax(Vector3::min(min(), point), Vector3::max(max(), point)); }

void Bounds::encapsulate(const Bounds& other) {
    *this = fromMinMax(Vector3::min(min(), other.min()), Vector3::max(max(), other.max()));
}

bool Bounds::contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::intersects(const Bounds& o) const {
    const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // Boxes overlap only if their intervals overlap on all three axes; touching faces count.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Vector3 Bounds::closestPoint(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    // Extents must not be negative, because std::clamp requires lo <= hi.
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

float Bounds::sqrDistance(const Vector3& point) const { return (closestPoint(point) - point).sqrMagnitude(); }

Bounds Bounds::transformed(const Matrix4x4& matrix) const {
    const Vector3 lo = min(), hi = max();
    // Starts as a zero-size box at the first corner; starting from a default box would wrongly
    // include the origin.
    Bounds result(matrix.multiplyPoint3x4(lo), Vector3::zero());
    for (int corner = 1; corner < 8; ++corner) {
        // Bits 0, 1 and 2 select the high x, y and z: corner 5 is hi.x, lo.y, hi.z.
        const Vector3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        result.encapsulate(matrix.multiplyPoint3x4(p));
    }
    return result;
}

}  // namespace engine
