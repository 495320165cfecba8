#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// ordered children it owns. World values are worked out through the parent chain.
//
// Every change of a local placement, of the parent or of the object's layer takes the next stamp
// of one clock shared by all transforms, and marks the object and all above it, so whoever keeps
// a stamp can tell cheaply whether an object, anything above it or anything below it changed since
// (changedSince, subtreeChangeStamp). Scene objects belong to the thread that runs the engine.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner), changedAt_(++changeClock_), subtreeChangedAt_(changedAt_) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Local placement.
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& position) {
        localPosition_ = position;
        touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& rotation) {
        localRotation_ = rotation;
        touch();
    }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(const Vector3& scale) {
        localScale_ = scale;
        touch();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(Quaternion::euler(degrees)); }
    void setLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
        localPosition_ = position;
        localRotation_ = rotation;
        touch();
    }

    // Change stamps. The stamp of this transform's last change (its making counts as one); the
    // latest change at it or at any descendant (a child joining counts, one destroyed does not);
    // the latest stamp handed out to any transform; and whether this transform or an ancestor
    // changed after `stamp`. A stamp taken with latestChange() is "now": later changes are newer.
    uint64_t changeStamp() const { return changedAt_; }
    uint64_t subtreeChangeStamp() const { return subtreeChangedAt_; }
    static uint64_t latestChange() { return changeClock_; }
    bool changedSince(uint64_t stamp) const;

    // World placement.
    Vector3 position() const;
    void setPosition(const Vector3& position);
    Quaternion rotation() const;
    void setRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& degrees) { setRotation(Quaternion::euler(degrees)); }
    void setPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // Product of the scales up the chain; exact unless a rotated parent is scaled unevenly.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void setForward(const Vector3& direction) { setRotation(Quaternion::lookRotation(direction)); }

    // Conversions between this object's local space and the world.
    Vector3 transformPoint(const Vector3& point) const;
    Vector3 inverseTransformPoint(const Vector3& point) const;
    Vector3 transformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 inverseTransformDirection(const Vector3& direction) const { return rotation().inverse() * direction; }
    Vector3 transformVector(const Vector3& vector) const;
    Vector3 inverseTransformVector(const Vector3& vector) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void translate(const Vector3& offset, bool worldSpace = false);
    void rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void lookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const;
    // Moves this object under `parent` (nullptr: to the scene root), by default keeping its world placement.
    // Refused (logged) for a destroyed object and under a destroyed parent.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    const Transform* root() const { return const_cast<Transform*>(this)->root(); }
    size_t childCount() const { return children_.size(); }
    Transform& child(size_t index) const;
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    bool isChildOf(const Transform& ancestor) const;  // true for itself too
    Transform* find(std::string_view path) const;     // "child/grandchild", among direct children first

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;

    // A change here: the next stamp, for this transform and the subtrees of all above it.
    void touch();

    static inline uint64_t changeClock_ = 0;

    GameObject* owner_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    uint64_t changedAt_;
    uint64_t subtreeChangedAt_;
};

}  // namespace engine
