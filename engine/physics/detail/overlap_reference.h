#pragma once
// Internal to engine/physics, and for its tests: the overlap queries decide each pair with their
// own shape tests where they have one. Set here, they leave every pair to Bullet's narrow phase
// instead: the answer the shape tests must give.
namespace engine {
class PhysicsWorld;
}

namespace engine::detail {

void setNarrowPhaseOverlaps(PhysicsWorld& world, bool narrowPhaseOnly);

}  // namespace engine::detail
