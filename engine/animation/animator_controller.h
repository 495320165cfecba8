#pragma once
// AnimatorController: a state machine definition, shared by every animator that plays it and
// never changed while the game runs (each Animator keeps its own playback state). Read from
// content/assets/animators/<id>.json:
//
//   {
//     "parameters": [{"name": "Speed", "type": "Float", "default": 0},
//                    {"name": "Attack", "type": "Trigger"}],
//     "defaultState": "Idle",
//     "states": [{"name": "Idle", "length": 1.2, "loop": true},
//                {"name": "Walk", "length": 0.8, "loop": true,
//                 "events": [{"time": 0.2, "operation": "animationEventStep"},
//                            {"time": 0.6, "operation": "onCustomEvent", "argument": "land"}]},
//                {"name": "Swing", "length": 0.5}],
//     "transitions": [{"from": "Idle", "to": "Walk",
//                      "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.2}]},
//                     {"fromAnyState": true, "to": "Swing", "conditions": [{"parameter": "Attack"}]},
//                     {"from": "Swing", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]
//   }
//
// Parameters: "Float", "Int", "Bool" or "Trigger"; "default" is a number (Float, Int) or
// true/false (Bool); a trigger starts unset.
// States: clip `length` in seconds (> 0), `loop`, `speed` multiplier (>= 0); clip events at a
// `time` in seconds within the clip call the named operation on the object's components, with the
// optional text `argument`. A state's `speedParameter` names a Float parameter whose value (never
// below 0) multiplies its speed as it plays. States may share a `group` (a name no state has):
// the group is reported entered before the first of its states is entered, and left after the
// last of them is left, so moving from one state of a group to another reports the group not at
// all (listeners hear the group's hash as a state's).
// A state may play a `clip` of a model in the mesh folder ("figure.glb#walk"), or a `blend` of
// clips along a Float `blendParameter`: [{"clip": "figure.glb#idle", "threshold": 0},
// {"clip": "figure.glb#walk", "threshold": 1.5}, {"clip": "figure.glb#run", "threshold": 4}]
// (thresholds rising); the two clips around the parameter's value are mixed by where it lies
// between their thresholds. Such a state's length is its clip's (for a blend, the mixed length of
// the two clips playing; their normalised times go together), `length` is not read, and the
// state's own event times count within its (first) clip. The clips' own events fire as the state
// crosses their times (in a blend, those of the clip weighing most). A state without a clip has
// the rest pose.
// Transitions are tried in file order; the first whose conditions all hold (and whose exit time
// has been reached) is taken. Condition modes: "If" (Bool true, Trigger set; the default mode),
// "IfNot" (Bool false), "Greater" and "Less" (Float, Int), "Equals" and "NotEquals" (Int).
// `exitTime` is a normalised time of the state it leaves (1 = one play of the clip; may exceed
// 1); with `hasExitTime` the transition may fire only once the state has played that far.
// `duration` is the crossfade in seconds: the pose moves from the old state's to the new one's
// over it. `canInterrupt` lets transitions of the destination, and from any state, cut a
// crossfade short. A transition from any state skips the state it leads to unless
// `canTransitionToSelf`.
//
// The asset database checks each field as it reads it. What ties fields together (state and
// parameter names, condition modes, event times within their clip) is checked by check(), and
// once at first use by graph(), which logs the errors; a controller with errors plays nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/content_error.h"
#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"

namespace engine {

class AnimatorGraph;
class ReadContext;

class AnimatorController final : public Asset {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };

    // A parameter's default as the file writes it: nothing, a number or true/false.
    struct DefaultValue {
        enum class Kind { None, Number, Bool };
        Kind kind = Kind::None;
        double number = 0;
        bool flag = false;

        static DefaultValue of(double value) { return {Kind::Number, value, false}; }
        static DefaultValue of(bool value) { return {Kind::Bool, 0, value}; }
    };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        DefaultValue defaultValue;
        static void declareFields(Fields<Parameter>& f);
    };

    struct ClipEvent {
        float time = 0;          // seconds into the clip
        std::string operation;   // called on the object's components
        std::string argument;    // passed to operations that take a text; empty when none
        static void declareFields(Fields<ClipEvent>& f);
    };

    struct BlendClip {
        std::string clip;     // "model#clip"
        float threshold = 0;  // the blend parameter's value at which this clip plays alone
        static void declareFields(Fields<BlendClip>& f);
    };

    struct State {
        std::string name;
        std::string clip;                // "model#clip"; empty: none
        std::vector<BlendClip> blend;    // two or more, or none
        std::string blendParameter;      // the Float parameter that moves along the blend
        float length = 1;  // clip length in seconds
        bool loop = false;
        float speed = 1;   // multiplies the animator's speed
        std::vector<ClipEvent> events;
        std::string speedParameter;  // a Float parameter multiplying `speed`; empty: none
        std::string group;           // empty: no group
        static void declareFields(Fields<State>& f);
    };

    struct Condition {
        enum class Mode { If, IfNot, Greater, Less, Equals, NotEquals };
        std::string parameter;
        Mode mode = Mode::If;
        float threshold = 0;
        static void declareFields(Fields<Condition>& f);
    };

    struct Transition {
        std::string from;           // empty when fromAnyState
        bool fromAnyState = false;
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;         // normalised time of the state it leaves
        float duration = 0;         // seconds
        bool canInterrupt = false;
        bool canTransitionToSelf = false;  // any-state transitions only
        static void declareFields(Fields<Transition>& f);
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string defaultState;  // empty: the first state

    AnimatorController();
    ~AnimatorController() override;
    // The resolved graph is cached: a copy would share a stale one.
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    // Every fault of the definition, named by `file` and the field ("transitions[2].to").
    ContentErrors check(std::string_view file) const;
    // The same checks, reported to a loader's context (its field path is extended).
    void check(ReadContext& context) const;

    // The resolved form animators play, built at the first call; nullptr when the definition has
    // errors (logged then, once, naming assets/<path>.json). A controller built in code must be
    // complete before its first use.
    const AnimatorGraph* graph() const;

    // The file name errors are reported under: "assets/animators/hero.json", or a placeholder for
    // controllers built in code.
    std::string fileName() const;

    static void declareFields(Fields<AnimatorController>& f);

private:
    mutable bool resolved_ = false;
    mutable std::unique_ptr<const AnimatorGraph> graph_;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::AnimatorController::ParameterType> {
    using Type = engine::AnimatorController::ParameterType;
    static constexpr EnumName<Type> names[] = {
        {Type::Float, "Float"}, {Type::Int, "Int"}, {Type::Bool, "Bool"}, {Type::Trigger, "Trigger"}};
};

template <>
struct engine::EnumNames<engine::AnimatorController::Condition::Mode> {
    using Mode = engine::AnimatorController::Condition::Mode;
    static constexpr EnumName<Mode> names[] = {{Mode::If, "If"},           {Mode::IfNot, "IfNot"},
                                               {Mode::Greater, "Greater"}, {Mode::Less, "Less"},
                                               {Mode::Equals, "Equals"},   {Mode::NotEquals, "NotEquals"}};
};
