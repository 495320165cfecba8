#pragma once
// IgnoreTimeScale: implemented by components that can keep running while the world is frozen
// (time scale 0) by measuring on the unscaled real clock instead of the scaled game clock.
namespace engine {
class GameObject;
}

namespace game {

class IgnoreTimeScale {
public:
    virtual ~IgnoreTimeScale() = default;
    // True: measure on the unscaled real clock; false: on the scaled game clock.
    virtual void setIgnoreTimeScale(bool ignore) = 0;
};

// The freezing operation: switches the object and ALL its descendants, inactive ones included,
// to the unscaled clock (ignore true) or back (false), in this order:
//   1. every component implementing IgnoreTimeScale gets setIgnoreTimeScale(ignore);
//   2. every particle system (engine::ClockSwitch::Pass::ParticleSystem) gets setUnscaledClock(ignore);
//   3. every animation state machine (engine::ClockSwitch::Pass::Animator) gets setUnscaledClock(ignore).
// Within a pass, objects are visited depth first in child order, components in their order on the
// object. A component that throws is logged and the others are still switched, so a fault in one
// cannot leave half the hierarchy on the wrong clock. Components destroyed meanwhile are skipped.
// (Implementers calling it from a member function write game::setIgnoreTimeScale, as the member
// of the same name hides it.)
void setIgnoreTimeScale(engine::GameObject& object, bool ignore);

}  // namespace game
