/*
 * Turns the progress of a run into a placement between two neighbouring path points and gives it
 * to the target. The points are read afresh at each step, so points that move during a run are
 * followed. Empty and one-point paths are handled apart, because the segment arithmetic needs two
 * points.
 */
#include "game/foundation/path_animation.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "game/foundation/required_reference.h"

namespace game {

void PathAnimation::declareFields(engine::Fields<PathAnimation>& f) {
    f.base<AnimationBehaviour>()
        .required("target", &PathAnimation::target)
        .field("useChildrenAsPath", &PathAnimation::useChildrenAsPath)
        .field("path", &PathAnimation::path);
    f.operation("fillPathFromChildren", &PathAnimation::fillPathFromChildren);
}

void PathAnimation::awake() {
    if (useChildrenAsPath) fillPathFromChildren();
}

// Children added or removed afterwards do not change the path until this runs again.
void PathAnimation::fillPathFromChildren() {
    path.clear();
    for (size_t i = 0; i < transform().childCount(); ++i) path.emplace_back(&transform().child(i).gameObject());
}

void PathAnimation::onAnimationProgress(float progress) {
    engine::GameObject& moved = requireReference(target, "target");
    const int n = static_cast<int>(path.size());
    if (n == 0) {
        // The flag is not reset, so a component warns once and not at each step.
        if (!warnedEmpty_) engine::log::warning("PathAnimation has an empty path", &gameObject());
        warnedEmpty_ = true;
        return;
    }
    auto point = [&](int index) -> engine::Transform& {
        engine::GameObject* object = path[static_cast<size_t>(index)].get();
        if (!object) throw std::runtime_error("path point " + std::to_string(index) + " is not set");
        return object->transform();
    };
    if (n == 1) {
        // A single point: sit on it.
        moved.transform().setPositionAndRotation(point(0).position(), point(0).rotation());
        return;
    }
    // Each segment gets an equal share of progress whatever its length, so widely spaced points
    // are crossed faster. With 5 points, progress 0.6 gives s = 2.4: segment 2, 0.4 of the way
    // along.
    const float s = static_cast<float>(n - 1) * progress;
    int i = engine::mathf::floorToInt(s);
    float f = s - std::floor(s);
    // Progress 1 lands on the last point, which has no successor, so the far end of the last
    // segment is used instead.
    if (i >= n - 1) {
        i = n - 2;
        f = 1.0f;
    }
    if (i < 0) {
        i = 0;
        f = 0.0f;
    }
    const engine::Transform& a = point(i);
    const engine::Transform& b = point(i + 1);
    moved.transform().setPositionAndRotation(engine::Vector3::lerp(a.position(), b.position(), f),
                                             engine::Quaternion::slerp(a.rotation(), b.rotation(), f));
}

}  // namespace game
