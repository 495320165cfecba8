#pragma once
// AnimatorGraph: an AnimatorController resolved for playback. Names become hashes and indices,
// clip event times become normalised times in time order, and each state lists the transitions
// it tries (its own and those from any state) in file order. Built once per controller, shared,
// never changed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"

namespace engine {

class ReadContext;

class AnimatorGraph {
public:
    using ParameterType = AnimatorController::ParameterType;
    using ConditionMode = AnimatorController::Condition::Mode;

    struct Parameter {
        std::string name;
        int32_t hash = 0;
        ParameterType type = ParameterType::Float;
        float floatDefault = 0;
        int32_t intDefault = 0;
        bool boolDefault = false;
    };

    struct ClipEvent {
        double at = 0;  // normalised time within one play of the clip, 0..1
        std::string operation;
        std::string argument;
    };

    // A clip a state plays, with its own events in normalised time.
    struct Motion {
        std::shared_ptr<const AnimationClip> clip;
        float threshold = 0;
        std::vector<ClipEvent> events;
    };

    struct State {
        std::string name;
        std::vector<Motion> motions;               // none, one clip, or a blend (thresholds rising)
        std::optional<size_t> blendParameter;      // a Float parameter; set for blends
        int32_t hash = 0;
        double length = 1;  // seconds; for a blend, its first clip's
        bool loop = false;
        double speed = 1;
        std::optional<size_t> speedParameter;  // a Float parameter multiplying `speed`
        std::optional<int32_t> group;          // hash of the group's name
        std::vector<ClipEvent> events;    // by time; equal times keep file order
        std::vector<size_t> transitions;  // tried in this order (file order)
    };

    struct Condition {
        size_t parameter = 0;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };

    struct Transition {
        bool fromAnyState = false;
        size_t from = 0;
        size_t to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        double exitTime = 1;
        double duration = 0;
        bool canInterrupt = false;
        bool canTransitionToSelf = false;
    };

    // Checks `controller`, reporting each fault to `context` under the field it is in; the graph
    // when there were none, else nullptr.
    static std::unique_ptr<const AnimatorGraph> build(const AnimatorController& controller, ReadContext& context);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    size_t defaultState() const { return defaultState_; }

    std::optional<size_t> findParameter(int32_t hash) const;
    std::optional<size_t> findState(int32_t hash) const;

private:
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    size_t defaultState_ = 0;
    std::unordered_map<int32_t, size_t> parameterIndex_;
    std::unordered_map<int32_t, size_t> stateIndex_;
};

}  // namespace engine
