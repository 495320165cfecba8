/*
 * Finds where a ray meets a plane by solving dot(normal, origin + t * direction) + distance == 0
 * for t.
 */
#include "engine/math/plane.h"

#include "engine/math/mathf.h"

namespace engine {

bool Plane::raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::dot(ray.direction(), normal_);
    const float toPlane = -Vector3::dot(ray.origin(), normal_) - distance_;
    // A ray almost parallel to the plane would divide by nearly zero below.
    if (mathf::approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter >= 0.0f;
}

}  // namespace engine
