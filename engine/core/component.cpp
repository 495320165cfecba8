/*
 * Handles the parts of a component's life that involve the engine: switching it on and off,
 * running its routines, and leaving the engine's lists when it is freed. The work is passed on to
 * the engine of the owning object.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Component::~Component() {
    if (!gameObject_) return;
    Engine& engine = gameObject_->engine();
    if (!routines_.empty()) engine.routines().stopAllOf(this);
    // A place of 0 or more marks an entry in a frame list, which has to go before this memory
    // does.
    if (listIndex_[0] >= 0 || listIndex_[1] >= 0 || listIndex_[2] >= 0) engine.componentFreed(*this);
}

const std::string& Component::name() const { return gameObject_->name(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On a destroyed component only the flag changes and no hook runs.
    if (alive()) gameObject_->engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && alive() && gameObject_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!alive() || !gameObject_->activeInHierarchy()) {
        log::error("Routine couldn't be started because the object '" + gameObject_->name() + "' is inactive",
                   gameObject_);
        return {};
    }
    return gameObject_->engine().routines().start(std::move(routine), this);
}

void Component::stopRoutine(RoutineHandle handle) { gameObject_->engine().routines().stop(handle); }

void Component::stopAllRoutines() { gameObject_->engine().routines().stopAllOf(this); }

}  // namespace engine
