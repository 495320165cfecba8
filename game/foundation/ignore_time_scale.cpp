#include "game/foundation/ignore_time_scale.h"

#include <vector>

#include "engine/core/error_boundary.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/clock_switch.h"

namespace game {
namespace {

// Every T on the object and its descendants, inactive ones included, held weakly: a call of an
// earlier pass may destroy later targets.
template <typename T>
std::vector<engine::Ref<T>> collect(const engine::GameObject& object) {
    std::vector<engine::Ref<T>> refs;
    for (T* target : object.getComponentsInChildren<T>(true)) refs.emplace_back(target);
    return refs;
}

// The object named in the log when a switch throws.
template <typename T>
const engine::GameObject* contextOf(const T* target) {
    const auto* component = dynamic_cast<const engine::Component*>(target);
    return component ? &component->gameObject() : nullptr;
}

void switchClocks(const engine::GameObject& object, engine::ClockSwitch::Pass pass, bool ignore) {
    for (const engine::Ref<engine::ClockSwitch>& entry : collect<engine::ClockSwitch>(object)) {
        engine::ClockSwitch* target = entry.get();
        if (!target || target->clockSwitchPass() != pass) continue;
        engine::guarded("setUnscaledClock", contextOf(target),
                        [&] { target->setUnscaledClock(ignore); });
    }
}

}  // namespace

void setIgnoreTimeScale(engine::GameObject& object, bool ignore) {
    for (const engine::Ref<IgnoreTimeScale>& entry : collect<IgnoreTimeScale>(object)) {
        IgnoreTimeScale* target = entry.get();
        if (!target) continue;
        engine::guarded("setIgnoreTimeScale", contextOf(target),
                        [&] { target->setIgnoreTimeScale(ignore); });
    }
    // Each pass looks again, as the one before may have added or removed components.
    switchClocks(object, engine::ClockSwitch::Pass::ParticleSystem, ignore);
    switchClocks(object, engine::ClockSwitch::Pass::Animator, ignore);
}

}  // namespace game
