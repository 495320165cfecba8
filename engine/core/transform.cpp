/*
 * Works out world position, rotation and scale on demand by combining local values up the chain of
 * parents. World setters convert into the parent's space, store the local value and call touch,
 * which stamps the change so that changedSince can detect it. The hierarchy is also ownership: a
 * parent's child list, or the scene's root list for a transform with no parent, holds the object,
 * and setParent moves it between those lists.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

Transform::~Transform() = default;

Transform* Transform::parent() const { return parent_ ? &parent_->transform_ : nullptr; }

void Transform::touch() {
    // One stamp serves two marks: changedAt_ on this transform alone, and subtreeChangedAt_ on it
    // and its ancestors. Descendants are not visited, so changedSince has to look upwards.
    const uint64_t stamp = ++changeClock_;
    changedAt_ = stamp;
    for (Transform* t = this;; t = &t->parent_->transform_) {
        t->subtreeChangedAt_ = stamp;
        if (!t->parent_) return;
    }
}

// A moved ancestor moves this transform as well, so the whole chain is checked. With stamp 5, a
// parent touched at 6 gives true; one touched at 5 does not.
bool Transform::changedSince(uint64_t stamp) const {
    for (const Transform* t = this;; t = &t->parent_->transform_) {
        if (t->changedAt_ > stamp) return true;
        if (!t->parent_) return false;
    }
}

Vector3 Transform::position() const {
    return parent_ ? parent_->transform_.transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& position) {
    localPosition_ = parent_ ? parent_->transform_.inverseTransformPoint(position) : position;
    touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->transform_.rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quaternion& rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left to recover
    // the local part.
    localRotation_ = parent_ ? parent_->transform_.rotation().inverse() * rotation : rotation;
    touch();
}

void Transform::setPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    setPosition(position);
    setRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    // Multiplies scales axis by axis and ignores rotation: a parent of (2, 1, 1) over a child of
    // (3, 1, 1) gives (6, 1, 1).
    return parent_ ? Vector3::scale(parent_->transform_.lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::transformPoint(const Vector3& point) const {
    // Scale, then rotation, then offset. With position x = 1, scale 2 and no rotation, point x = 3
    // becomes 7 in the parent's space.
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::scale(localScale_, point);
    return parent_ ? parent_->transform_.transformPoint(inParent) : inParent;
}

namespace {
Vector3 divide(const Vector3& v, const Vector3& scale) {
    // An axis scaled to 0 has lost its coordinate, so it answers 0 rather than infinity or NaN.
    auto safe = [](float value, float by) { return by == 0.0f ? 0.0f : value / by; };
    return {safe(v.x, scale.x), safe(v.y, scale.y), safe(v.z, scale.z)};
}
}  // namespace

Vector3 Transform::inverseTransformPoint(const Vector3& point) const {
    // Undoes transformPoint from the outside in: the ancestors first, then this offset, rotation
    // and scale. The 7 above returns as (7 - 1) / 2 = 3.
    Vector3 inParent = parent_ ? parent_->transform_.inverseTransformPoint(point) : point;
    return divide(localRotation_.inverse() * (inParent - localPosition_), localScale_);
}

Vector3 Transform::transformVector(const Vector3& vector) const {
    // A vector has no place, so the offset is left out, but scale still changes its length.
    Vector3 inParent = localRotation_ * Vector3::scale(localScale_, vector);
    return parent_ ? parent_->transform_.transformVector(inParent) : inParent;
}

Vector3 Transform::inverseTransformVector(const Vector3& vector) const {
    Vector3 inParent = parent_ ? parent_->transform_.inverseTransformVector(vector) : vector;
    return divide(localRotation_.inverse() * inParent, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->transform_.localToWorldMatrix() * local : local;
}

void Transform::translate(const Vector3& offset, bool worldSpace) {
    if (worldSpace) {
        setPosition(position() + offset);
    } else {
        setPosition(position() + transformDirection(offset));
    }
}

void Transform::rotate(const Vector3& eulerDegrees, bool worldSpace) {
    Quaternion turn = Quaternion::euler(eulerDegrees);
    if (worldSpace) {
        setRotation(turn * rotation());
    } else {
        // Multiplying on the right turns about the object's own axes. The parent's rotation stays
        // on the far left of the product, so the local value can be changed directly.
        localRotation_ = localRotation_ * turn;
        touch();
    }
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 direction = target - position();
    // A target at this very position gives no direction, and the rotation is left as it was.
    if (direction.sqrMagnitude() > 0.0f) setRotation(Quaternion::lookRotation(direction, worldUp));
}

Transform* Transform::root() {
    Transform* top = this;
    while (top->parent_) top = &top->parent_->transform_;
    return top;
}

// An index past the end throws std::out_of_range.
Transform& Transform::child(size_t index) const { return children_.at(index)->transform_; }

size_t Transform::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->transform_.children_ : owner_->scene_->roots_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == owner_) return i;
    }
    return 0;
}

void Transform::setSiblingIndex(size_t index) {
    auto& siblings = parent_ ? parent_->transform_.children_ : owner_->scene_->roots_;
    size_t from = siblingIndex();
    // The list holds at least this object, so the subtraction can't wrap. The index is the final
    // place, counted after removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    index = std::min(index, siblings.size() - 1);
    auto moving = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(moving));
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as its own child; setParent relies on that to refuse
    // parenting an object to itself.
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform* Transform::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name() != head) continue;
        if (slash == std::string_view::npos) return &child->transform_;
        // Names may repeat among siblings: for "Arm/Hand", a first Arm without a Hand is passed
        // over and the next Arm is tried.
        if (Transform* found = child->transform_.find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    GameObject* newParentObject = newParent ? newParent->owner_ : nullptr;
    if (newParentObject == parent_) return;
    // A destroyed object stays where it was torn down, and nothing joins one: either way the
    // moved object would be freed without its teardown, or outlive its frame.
    if (!owner_->alive()) {
        log::error("'" + owner_->name() + "' is destroyed and can't be moved", owner_);
        return;
    }
    if (newParentObject && !newParentObject->alive()) {
        log::error("'" + owner_->name() + "' can't be moved under '" + newParentObject->name() + "', which is destroyed",
                   owner_);
        return;
    }
    if (newParent && newParent->isChildOf(*this)) return;  // would make a cycle

    // The getters walk the current parents, so the world pose must be read before parent_ changes.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    touch();  // the old parents' subtrees lose it

    auto& oldSiblings = parent_ ? parent_->transform_.children_ : owner_->scene_->roots_;
    auto it = std::find_if(oldSiblings.begin(), oldSiblings.end(), [&](const auto& p) { return p.get() == owner_; });
    // Ownership leaves the list before the erase, which would otherwise delete the object.
    std::unique_ptr<GameObject> self = std::move(*it);
    oldSiblings.erase(it);

    parent_ = newParentObject;
    touch();
    if (newParentObject) {
        newParentObject->transform_.children_.push_back(std::move(self));
        // The whole subtree now belongs to the parent's scene (it may be the persistent one).
        Scene* scene = newParentObject->scene_;
        auto moveToScene = [scene](auto& visit, GameObject& object) -> void {
            object.scene_ = scene;
            for (const auto& child : object.transform_.children_) visit(visit, *child);
        };
        moveToScene(moveToScene, *owner_);
    } else {
        owner_->scene_->roots_.push_back(std::move(self));
    }

    // Without this, the local values are kept and the object takes a new world pose from its new
    // parent.
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vector3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vector3::one();
        // World scale 2 under a parent of scale 4 gives local scale 0.5; an axis on which the
        // parent's scale is 0 becomes 0.
        localScale_ = divide(worldScale, parentScale);
        touch();
    }
    // Comes last, when the parent, the owning list and the scene all agree.
    owner_->engine().refreshActiveState(*owner_);
}

}  // namespace engine
