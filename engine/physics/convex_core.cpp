#include "engine/physics/detail/convex_core.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::detail {

namespace {

using Kind = ConvexCore::Kind;

// Two boxes, `b` seen from `a`: r[i][j] = a's axis i · b's axis j, t = b's center in a's frame.
template <typename T>
struct Frame {
    T r[3][3];
    T t[3];
    T a[3];  // half extents
    T b[3];
};

template <typename T>
Frame<T> frameOf(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB) {
    Frame<T> f;
    const btMatrix3x3& ra = a.getBasis();
    const btMatrix3x3& rb = b.getBasis();
    T d[3];
    for (int k = 0; k < 3; ++k) d[k] = T(b.getOrigin()[k]) - T(a.getOrigin()[k]);
    for (int i = 0; i < 3; ++i) {
        const btVector3 ai = ra.getColumn(i);
        for (int j = 0; j < 3; ++j) {
            const btVector3 bj = rb.getColumn(j);
            f.r[i][j] = T(ai.x()) * T(bj.x()) + T(ai.y()) * T(bj.y()) + T(ai.z()) * T(bj.z());
        }
        f.t[i] = T(ai.x()) * d[0] + T(ai.y()) * d[1] + T(ai.z()) * d[2];
        f.a[i] = T(halfA[i]);
        f.b[i] = T(halfB[i]);
    }
    return f;
}

// Walks the 15 axes that can part two boxes: their faces' normals, then the cross products of
// their edges. Hands `visit` each axis's gap (how far apart the boxes are along it, times the
// axis's length) and that length, until it answers true. `allowance` widens the boxes along the
// edges' axes, which Bullet's box-box detector does for nearly parallel edges.
template <typename T, typename Visit>
void forEachAxis(const Frame<T>& f, T allowance, Visit visit) {
    T q[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) q[i][j] = std::abs(f.r[i][j]);
    }
    const T* a = f.a;
    const T* b = f.b;
    for (int i = 0; i < 3; ++i) {
        if (visit(std::abs(f.t[i]) - (a[i] + b[0] * q[i][0] + b[1] * q[i][1] + b[2] * q[i][2]), T(1), false)) return;
    }
    for (int j = 0; j < 3; ++j) {
        const T along = f.t[0] * f.r[0][j] + f.t[1] * f.r[1][j] + f.t[2] * f.r[2][j];
        if (visit(std::abs(along) - (a[0] * q[0][j] + a[1] * q[1][j] + a[2] * q[2][j] + b[j]), T(1), false)) return;
    }
    for (auto& row : q) {
        for (T& v : row) v += allowance;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const T along = f.t[i2] * f.r[i1][j] - f.t[i1] * f.r[i2][j];
            const T reach = a[i1] * q[i2][j] + a[i2] * q[i1][j] + b[j1] * q[i][j2] + b[j2] * q[i][j1];
            const T length = std::sqrt(f.r[i1][j] * f.r[i1][j] + f.r[i2][j] * f.r[i2][j]);
            if (visit(std::abs(along) - reach, length, true)) return;
        }
    }
}

// The largest gap between two boxes along the axes that can part them, or the first one found
// above `stop`. At or below zero the boxes meet; above, it is a lower bound of their distance.
// Worked out in double: nearly parallel edges make short cross products, and float would leave
// little of them. Exactly parallel edges make no axis (the faces' axes cover them).
double largestGap(const Frame<double>& f, double stop) {
    double largest = -HUGE_VAL;
    forEachAxis(f, 0.0, [&](double gap, double length, bool) {
        if (length < 1e-12) return false;
        largest = std::max(largest, gap / length);
        return largest > stop;
    });
    return largest;
}

struct Vec {
    double x = 0, y = 0, z = 0;
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};
Vec toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Squared distance from the segment p + s·d (s in 0..1) to the box of half extents h around the
// origin. Along the segment it is a piecewise quadratic, with pieces where the segment enters or
// leaves a slab of the box: each piece's least value is exact.
double segmentBoxDistance2(const Vec& p, const Vec& d, const Vec& h) {
    std::array<double, 8> cuts{};
    size_t count = 0;
    cuts[count++] = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0) continue;
        for (const double side : {-h[i], h[i]}) {
            const double s = (side - p[i]) / d[i];
            if (!(s > 0.0 && s < 1.0)) continue;
            // Kept in order as they come in (six at most).
            size_t at = count++;
            for (; at > 1 && cuts[at - 1] > s; --at) cuts[at] = cuts[at - 1];
            cuts[at] = s;
        }
    }
    cuts[count++] = 1.0;
    double least = HUGE_VAL;
    for (size_t k = 0; k + 1 < count; ++k) {
        const double s0 = cuts[k];
        const double s1 = cuts[k + 1];
        const double mid = 0.5 * (s0 + s1);
        // Outside a slab the distance grows with (p + s·d - side) along that axis.
        std::array<double, 3> offset{};
        std::array<bool, 3> outside{};
        double a2 = 0.0;
        double a1 = 0.0;
        for (int i = 0; i < 3; ++i) {
            const double x = p[i] + mid * d[i];
            if (x > h[i] || x < -h[i]) {
                outside[size_t(i)] = true;
                offset[size_t(i)] = p[i] - (x > h[i] ? h[i] : -h[i]);
                a2 += d[i] * d[i];
                a1 += offset[size_t(i)] * d[i];
            }
        }
        const double s = a2 > 0.0 ? std::clamp(-a1 / a2, s0, s1) : s0;
        double value = 0.0;
        for (int i = 0; i < 3; ++i) {
            if (!outside[size_t(i)]) continue;
            const double e = offset[size_t(i)] + s * d[i];
            value += e * e;
        }
        least = std::min(least, value);
    }
    return least;
}

Overlap byDistance2(double distance2, double reach) { return distance2 < reach * reach ? Overlap::Yes : Overlap::No; }

Overlap pointPoint(const ConvexCore& a, const ConvexCore& b) {
    // As Bullet's sphere-sphere test, to the bit.
    const btScalar length = (a.placement.getOrigin() - b.placement.getOrigin()).length();
    return length - (a.margin + b.margin) < 0 ? Overlap::Yes : Overlap::No;
}

// The segment's ends, in the frame of `into`.
void segmentIn(const ConvexCore& segment, const btTransform& into, Vec& start, Vec& span) {
    const btVector3 half = segment.placement.getBasis().getColumn(segment.axis) * segment.half[segment.axis];
    const Vec from = toVec(into.invXform(segment.placement.getOrigin() - half));
    const Vec to = toVec(into.invXform(segment.placement.getOrigin() + half));
    start = from;
    span = {to.x - from.x, to.y - from.y, to.z - from.z};
}

Overlap pointSegment(const ConvexCore& point, const ConvexCore& segment) {
    Vec start;
    Vec span;
    segmentIn(segment, point.placement, start, span);
    // The point is the origin of its own frame.
    const double length2 = span.x * span.x + span.y * span.y + span.z * span.z;
    const double along = -(start.x * span.x + start.y * span.y + start.z * span.z);
    const double s = length2 > 0.0 ? std::clamp(along / length2, 0.0, 1.0) : 0.0;
    const Vec c{start.x + s * span.x, start.y + s * span.y, start.z + s * span.z};
    return byDistance2(c.x * c.x + c.y * c.y + c.z * c.z, double(point.margin) + segment.margin);
}

Overlap pointBox(const ConvexCore& point, const ConvexCore& box) {
    const Vec p = toVec(box.placement.invXform(point.placement.getOrigin()));
    const Vec h = toVec(box.half);
    double distance2 = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double outside = std::abs(p[i]) - h[i];
        if (outside > 0.0) distance2 += outside * outside;
    }
    return byDistance2(distance2, double(point.margin) + box.margin);
}

Overlap segmentBox(const ConvexCore& segment, const ConvexCore& box) {
    Vec start;
    Vec span;
    segmentIn(segment, box.placement, start, span);
    return byDistance2(segmentBoxDistance2(start, span, toVec(box.half)), double(segment.margin) + box.margin);
}

Overlap boxBox(const ConvexCore& a, const ConvexCore& b) {
    const double reach = double(a.margin) + b.margin;
    const double gap = largestGap(frameOf<double>(a.placement, a.half, b.placement, b.half), reach);
    if (gap > reach) return Overlap::No;
    if (gap <= 0.0 && reach > 0.0) return Overlap::Yes;  // the cores meet
    return Overlap::Unsure;  // the cores are apart by less than the margins: only their distance tells
}

}  // namespace

bool coreOf(const btCollisionShape& shape, const btTransform& placement, ConvexCore& out) {
    out.placement = placement;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            out.kind = Kind::Point;
            out.margin = static_cast<const btSphereShape&>(shape).getRadius();
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            out.kind = Kind::Segment;
            out.axis = capsule.getUpAxis();
            out.half.setZero();
            out.half[out.axis] = capsule.getHalfHeight();
            out.margin = capsule.getMargin();
            return true;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            out.kind = Kind::Box;
            out.margin = box.getMargin();
            out.half = box.getHalfExtentsWithoutMargin();
            out.sharpHalf = box.getHalfExtentsWithMargin();
            // A core turned inside out (a margin wider than the box) is left to the narrow phase.
            return out.half.x() >= 0 && out.half.y() >= 0 && out.half.z() >= 0 && out.margin >= 0;
        }
        default:
            return false;
    }
}

Overlap roundedOverlap(const ConvexCore& a, const ConvexCore& b) {
    const ConvexCore& lo = a.kind <= b.kind ? a : b;
    const ConvexCore& hi = a.kind <= b.kind ? b : a;
    switch (lo.kind) {
        case Kind::Point:
            if (hi.kind == Kind::Point) return pointPoint(a, b);
            return hi.kind == Kind::Segment ? pointSegment(lo, hi) : pointBox(lo, hi);
        case Kind::Segment:
            return hi.kind == Kind::Box ? segmentBox(lo, hi) : Overlap::Unsure;
        case Kind::Box:
            return boxBox(lo, hi);
    }
    return Overlap::Unsure;
}

Overlap sharpBoxOverlap(const ConvexCore& a, const ConvexCore& b) {
    // Bullet's box-box detector, in float as it works: a face's axis parts the boxes when their
    // gap along it is above zero, an edges' axis when above float epsilon. They overlap when every
    // axis shows them pressed together (a gap of zero is touching).
    bool apart = false;
    forEachAxis(frameOf<btScalar>(a.placement, a.sharpHalf, b.placement, b.sharpHalf), btScalar(1.0e-5),
                [&](btScalar gap, btScalar length, bool edges) {
                    if (!edges) return apart = gap >= 0;
                    return apart = gap > SIMD_EPSILON || (length > SIMD_EPSILON && gap / length >= 0);
                });
    return apart ? Overlap::No : Overlap::Yes;
}

}  // namespace engine::detail
