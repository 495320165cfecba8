#pragma once
// StateChangeAnimation: moves its object to one of several stored placements over `duration`
// seconds of the scaled clock, shaped by `curve` (held at the ends). Placements are read and
// applied as local position, world rotation and local scale (getPositionRotationAndScale).
// A new move starts from where the object is and replaces the one under way.
#include <optional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "game/foundation/position_rotation_and_scale.h"

namespace game {

class StateChangeAnimation : public engine::Component {
public:
    struct State {
        double startTime = 0;  // scaled clock
        PositionRotationAndScale initialState;
        PositionRotationAndScale targetState;
    };

    std::vector<PositionRotationAndScale> states;
    float duration = 1.0f;
    engine::AnimationCurve curve;
    std::optional<State> state;

    // Starts moving to states[index]. An index outside `states` is logged and changes nothing.
    void perform(int index);
    // Places the object at states[index] now.
    void performImmediately(int index);
    // A move of its own, stepped at the end of every frame until it has ended; callers wait for it.
    engine::Routine performRoutine(int index);

    void update() override;

    static void declareFields(engine::Fields<StateChangeAnimation>& f);

private:
    const PositionRotationAndScale* stored(int index) const;
    void place(const PositionRotationAndScale& placement);
    void stepState(std::optional<State>& move);
};

}  // namespace game
