#pragma once
// PlayerTargeting: the enemies within the sword's reach. Each frame the candidates are the
// switched-on Damageables whose colliders are inside the targeting volume (each Damageable once,
// however many colliders it has inside) and nearer than maxDistance; the cone holds those within
// maxAngle degrees of where the boy faces. The cone's targets are sorted by how directly ahead
// they are (distance plays no part), the first kMaxOutlined of them are outlined, and the boy
// turns toward the average of the candidates that are not destructable.
//
// The candidate list is rebuilt at most once a frame, on first use, and goes stale after all
// per-frame work. A collider in the volume without a Damageable on its object is passed over.
#include <array>
#include <span>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class Boy;
class BoxProbe;
class Damageable;
class OutlineEffect;

class PlayerTargeting : public engine::Component {
public:
    static constexpr size_t kProbeBuffer = 10;
    static constexpr int kMaxOutlined = 5;

    // Settings (level data).
    engine::Ref<Boy> boy;
    engine::Ref<OutlineEffect> outline;
    engine::Ref<BoxProbe> targetingRange;
    engine::Ref<engine::GameObject> playerRotation;  // its forward is "ahead"; this object when unset
    float maxDistance = 2;
    float maxAngle = 45;  // half-angle of the cone, degrees

    // State.
    std::vector<engine::Ref<Damageable>> targets;  // this frame's candidates
    bool hasForwardTarget = false;
    bool hasUpdatedTargets = false;
    std::array<engine::Collider*, kProbeBuffer> objectsInside{};
    std::array<engine::Ref<Damageable>, kProbeBuffer> outlineTargets;

    // The cone's targets, most directly ahead first; answers their count. Fills from the front
    // and clears the rest.
    int nearestEnemiesSorted(std::span<Damageable*> intoArray);
    // The cone's targets in candidate order, ahead of the boy or along `forward`.
    int targetsInForwardDirection(std::span<Damageable*> targetsOut);
    int targetsInDirection(const engine::Vector3& forward, std::span<Damageable*> targetsOut);
    // 0 straight ahead, 1 to the side, 2 behind: 1 − cos of the angle to the position.
    float angleToPosition(const engine::Vector3& position) const;
    void reprobeTargetsIfNeeded();
    void reprobeTargets();

    void update() override;
    void lateUpdate() override;
    void onDisable() override;

    static void declareFields(engine::Fields<PlayerTargeting>& f);

private:
    const engine::Transform& facing() const;
    void updateOutline();
    void updateLookTarget();
    void clearOutline();
};

}  // namespace game
