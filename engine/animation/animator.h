#pragma once
// Animator: one object's playback of a shared AnimatorController: its parameter values, the
// state it is in, how far it has played, and the crossfade under way.
//
// Evaluation runs in lateUpdate, once per frame: after update and the routines, so parameters
// set during the frame take effect in that frame; the game's per-frame work of the next frame
// reads the result. The clock is the scaled game clock (UpdateMode::Normal, stands still at time
// scale 0) or the real clock (UpdateMode::UnscaledTime); either is capped at
// Time::kMaximumDeltaTime, so a stall does not fire a burst of clip events. The step is
// multiplied by `speed` (never below 0) and by the state's own speed. A step of no time changes
// nothing: a frozen animator also takes no transitions.
//
// Within one evaluation, in time order:
// - the default state is entered at the first evaluation (play() before it picks another);
// - transitions are tried before time advances and again at every point where an exit time is
//   reached or a crossfade ends, so a large step plays each part of it in the right state and
//   the time left after a transition goes to the next state;
// - a taken transition resets the triggers its conditions name; other triggers stay set;
// - clip events fire once for every crossing of their time, also several times when one step
//   covers several loops; during a crossfade both states play and fire their events.
// - a state that names a clip (or a blend of clips) is as long as it, and its clip's own events
//   fire with the state's; the pose (samplePose) is the clip at the state's time, mixed towards
//   the next state's over a crossfade.
// Something a receiver does that changes the playback (play(), setController(), destroying the
// animator) ends the evaluation for this frame.
//
// Reports: state enter and exit go to every AnimatorListener on the same object (a state's group
// as well: entered before its first state, left after its last); clip events
// call the named operation (declared with Fields::operation, looked up through
// TypeRegistry::global()) on every component of the object that has it, passing the event's
// text to operations that take a std::string or std::string_view. An event nobody receives is
// logged once per operation name. Both reach components whether or not they are enabled, as
// level-data event lists do. sendStateEnter, sendStateExit and sendClipEvent deliver one report
// directly, the way the state machine does: tests and scripted runs drive listeners with them.
//
// Parameters are set and read by name or by hash (stringToHash). An unknown name, or one of
// another type, is logged once per parameter and otherwise ignored (getters answer 0/false).
// A disabled animator keeps its state and parameters and continues where it stopped. A copy
// (instantiation) takes the controller, speed and update mode, and starts from the default state.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_graph.h"
#include "engine/animation/animator_hash.h"
#include "engine/animation/joint_pose.h"
#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/clock_switch.h"
#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

class AnimationClip;
class GltfModel;
class Skeleton;

class Animator final : public Component, public ClockSwitch {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    // Where a state's playback is. normalizedTime counts whole plays of the clip plus the
    // fraction of the current one; it keeps growing past 1 in states that do not loop.
    struct StateInfo {
        std::string_view name;  // empty when there is no state
        int32_t nameHash = 0;
        double normalizedTime = 0;
        double length = 0;      // seconds
        bool loop = false;
        bool isName(std::string_view stateName) const { return !name.empty() && name == stateName; }
        bool valid() const { return !name.empty(); }
    };

    // The one string-to-hash function for parameter and state names (see animator_hash.h).
    static constexpr int32_t stringToHash(std::string_view name) { return animatorHash(name); }

    Animator();
    ~Animator() override;

    const AnimatorController* controller() const { return controller_; }
    // Starts over with `controller`: parameters at their defaults, the default state entered at
    // the next evaluation. The states being played are reported as left.
    void setController(const AnimatorController* controller);

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }
    UpdateMode updateMode() const { return updateMode_; }
    void setUpdateMode(UpdateMode mode) { updateMode_ = mode; }
    // ClockSwitch, for the freezing operation: true selects UpdateMode::UnscaledTime.
    Pass clockSwitchPass() const override { return Pass::Animator; }
    const std::string& clipModel() const { return clipModel_; }
    void setClipModel(std::string name) { clipModel_ = std::move(name); }
    void setUnscaledClock(bool unscaled) override { updateMode_ = unscaled ? UpdateMode::UnscaledTime : UpdateMode::Normal; }

    // --- parameters ---
    void setFloat(std::string_view name, float value);
    void setFloat(int32_t hash, float value);
    void setInteger(std::string_view name, int32_t value);
    void setInteger(int32_t hash, int32_t value);
    void setBool(std::string_view name, bool value);
    void setBool(int32_t hash, bool value);
    // A trigger stays set until a transition that tests it is taken, or resetTrigger.
    void setTrigger(std::string_view name);
    void setTrigger(int32_t hash);
    void resetTrigger(std::string_view name);
    void resetTrigger(int32_t hash);

    float getFloat(std::string_view name) const;
    float getFloat(int32_t hash) const;
    int32_t getInteger(std::string_view name) const;
    int32_t getInteger(int32_t hash) const;
    bool getBool(std::string_view name) const;
    bool getBool(int32_t hash) const;
    bool isTriggerSet(std::string_view name) const;
    bool isTriggerSet(int32_t hash) const;
    bool hasParameter(std::string_view name) const;
    bool hasParameter(int32_t hash) const;

    // --- states ---
    // The state playing; during a crossfade, the state being left.
    StateInfo currentState() const;
    // The state a crossfade leads to; not valid when there is none.
    StateInfo nextState() const;
    bool isInTransition() const { return playing() && transitioning_; }
    bool hasState(std::string_view name) const;
    bool hasState(int32_t hash) const;
    // Jumps to a state at `normalizedTime`, ending any crossfade: the state is entered, then the
    // states being played are left. An unknown state is logged and changes nothing.
    void play(std::string_view stateName, double normalizedTime = 0);
    void play(int32_t stateHash, double normalizedTime = 0);

    // Advances by `deltaTime` seconds of the animator's clock (lateUpdate passes the frame's).
    void evaluate(float deltaTime);

    // --- poses ---
    // The pose of `skeleton` as the animator stands: the state's clip (or blend) at its time,
    // mixed towards the next state's over a crossfade; joints no clip keys, and states without a
    // clip, keep the rest pose. Before the first evaluation, the default state's start. `out`
    // has room for every joint. Renderers ask for it when they draw, so speed, freezing and the
    // time scale reach poses exactly as they reach state times.
    void samplePose(const Skeleton& skeleton, std::span<JointPose> out) const;

    // --- deliveries ---
    void sendStateEnter(int32_t stateHash);
    void sendStateExit(int32_t stateHash);
    void sendClipEvent(std::string_view operation, std::string_view argument = {});

    void lateUpdate() override;

    static void declareFields(Fields<Animator>& f);

private:
    // Bounds that keep one evaluation finite whatever the data: transitions and exit points
    // handled per evaluation, and loops of one state whose clip events are fired.
    static constexpr int kMaximumStepsPerEvaluation = 64;
    static constexpr double kMaximumLoopsPerStep = 100;

    struct Playing {
        size_t state = 0;
        double time = 0;  // normalised
    };
    struct Value {
        float number = 0;
        int32_t integer = 0;
        bool flag = false;
    };

    // The graph of the controller, with the parameter values reset when the controller changed.
    const AnimatorGraph* bind() const;
    // bind(), and playback started over when the controller changed.
    const AnimatorGraph* prepare();
    bool playing() const { return entered_ && playbackFor_ == controller_; }
    const Value* parameter(int32_t hash, std::string_view name, AnimatorController::ParameterType type) const;
    Value* parameter(int32_t hash, std::string_view name, AnimatorController::ParameterType type);
    void logOnce(LogLevel level, const std::string& text) const;
    std::string describe() const;
    StateInfo infoOf(const Playing& playing) const;
    int32_t hashOf(size_t state) const;
    void playState(int32_t stateHash, std::string_view name, double normalizedTime);

    void run(float deltaTime);
    bool cut() const { return evaluationCut_ || !alive(); }
    bool eligible(size_t transition, const Playing& deciding) const;
    bool tryTransition();
    void startTransition(size_t transition);
    void finishTransition();
    void advance(Playing& playing, double seconds, const double* endAt);
    void fireEvents(size_t state, double from, double to);
    void fireEventList(const std::vector<AnimatorGraph::ClipEvent>& events, bool looping, double from, double to);
    // Normalised time per second of a state: its speed, times its speed parameter, over its length.
    double rateOf(size_t state) const;
    // A state's length in seconds: for a blend, the mix of the two clips playing.
    double lengthOf(size_t state) const;
    // The two clips of a state's blend around its parameter's value, and how far towards the second.
    struct Mix {
        size_t first = 0;
        size_t second = 0;
        float t = 0;
    };
    Mix mixOf(size_t state) const;
    // The clip that poses for `named`: the clip model's clip of its name, or `named` itself.
    const AnimationClip& posingClip(const AnimationClip& named) const;
    void sampleState(const Playing& playing, const Skeleton& skeleton, std::span<JointPose> out,
                     std::vector<JointPose>& scratch) const;
    void notifyListeners(int32_t stateHash, bool enter);
    // A playback state entered or left, with its group when it is the group's first or last.
    void reportEnter(size_t state);
    void reportExit(int32_t stateHash);
    void reportExits(const std::vector<int32_t>& hashes);

    // Fields.
    const AnimatorController* controller_ = nullptr;
    float speed_ = 1;
    UpdateMode updateMode_ = UpdateMode::Normal;
    std::string clipModel_;

    // The clip model, read when first needed after its name changed.
    mutable std::string clipModelRead_;
    mutable std::shared_ptr<const GltfModel> clipModelLoaded_;

    // Parameters of the bound controller (refreshed from const getters too).
    mutable bool bound_ = false;
    mutable const AnimatorController* boundTo_ = nullptr;
    mutable const AnimatorGraph* graph_ = nullptr;
    mutable std::vector<Value> values_;

    // Playback.
    const AnimatorController* playbackFor_ = nullptr;
    bool entered_ = false;  // the current state has been reported as entered
    Playing current_;
    bool transitioning_ = false;
    Playing next_;
    double transitionElapsed_ = 0;
    double transitionDuration_ = 0;
    bool transitionCanInterrupt_ = false;
    bool evaluating_ = false;
    bool evaluationCut_ = false;
    // The entered states that belong to a group, so a group is left with its last state.
    struct GroupMember {
        int32_t state;
        int32_t group;
    };
    std::vector<GroupMember> groupMembers_;

    // Room for the poses mixed while sampling, kept so drawing allocates nothing per frame.
    mutable std::vector<JointPose> poseScratch_[2];
    std::vector<AnimatorGraph::ClipEvent> mergedEvents_;

    // Log lines already written: a mistake repeated every frame is reported once.
    mutable std::unordered_set<std::string> logged_;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Animator::UpdateMode> {
    using Mode = engine::Animator::UpdateMode;
    static constexpr EnumName<Mode> names[] = {{Mode::Normal, "Normal"}, {Mode::UnscaledTime, "UnscaledTime"}};
};
