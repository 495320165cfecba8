#pragma once
// GeneralAnimation: moves one number towards a target chosen at run time, over `duration` seconds
// of the scaled clock shaped by `curve` (held between the two ends), and reports every value: to
// `callbacks` when code has set one, otherwise through `progressEvent`. A new move starts from the
// value reached and replaces the one under way without reporting an end for it.
#include <optional>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "game/foundation/float_event.h"

namespace game {

class GeneralAnimation : public engine::Component {
public:
    // A listener set by code; while it is set, progressEvent is not run.
    class Callbacks {
    public:
        virtual ~Callbacks() = default;
        virtual void onProgress(float progress) = 0;
        virtual void onFinish() = 0;
    };

    // A move: when it began (scaled clock) and between which values.
    struct State {
        double startTime = 0;
        float from = 0.0f;
        float to = 0.0f;
    };

    engine::Ref<Callbacks> callbacks;
    FloatEvent progressEvent;
    float duration = 1.0f;
    engine::AnimationCurve curve;
    std::optional<State> state;
    float current = 0.0f;  // the value last reported

    // Starts moving from `current` to `target`; the value then moves each frame.
    void perform(float target);
    // Ends at `target` now (reported as the end of a move), replacing a move under way.
    void performImmediately(float target);
    // A move of its own (independent of `state`), stepped at the end of every frame until it has
    // ended; callers wait for it.
    engine::Routine performRoutine(float target);

    void update() override;

    static void declareFields(engine::Fields<GeneralAnimation>& f);

private:
    State stateTowards(float target) const;
    // Advances `move`; clears it when the move has ended.
    void stepState(std::optional<State>& move);
    void finish(std::optional<State>& move);
};

}  // namespace game
