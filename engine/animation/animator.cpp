/*
 * Runs an animator graph's state machine and turns its playback into joint poses. Callers set
 * parameters, the late update moves normalised state time forward and takes transitions, and pose
 * sampling reads the result without moving it. Listeners and clip event receivers may call back in
 * at any report, so playback is changed first and reported afterwards. A state played or a
 * controller swapped during an evaluation raises evaluationCut_, which stops the rest of that
 * evaluation. State and parameter indices only mean something in the bound graph, so binding
 * resets the values and preparing drops playback from another controller.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <typeinfo>
#include <utility>

#include "engine/animation/animator_graph.h"
#include "engine/animation/animator_listener.h"
#include "engine/animation/model_library.h"
#include "engine/animation/skeleton.h"
#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/error_boundary.h"

namespace engine {
namespace {

using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::Condition::Mode;

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// How a log line names what the caller asked for.
std::string label(int32_t hash, std::string_view name) {
    // Callers that pass a hash have no name to show, so the number stands in for it.
    return name.empty() ? "with hash " + std::to_string(hash) : inQuotes(name);
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::declareFields(Fields<Animator>& f) {
    f.field("controller", &Animator::controller_)
        .field("speed", &Animator::speed_)
        .field("updateMode", &Animator::updateMode_)
        .field("clipModel", &Animator::clipModel_, &ModelLibrary::checkModelName);
}

// Looks for a clip of the same name in the model set as clipModel_, and falls back to the graph's
// own clip when no model is set, it fails to load or it lacks that name. Only sampling uses the
// substitute: state lengths and events still come from the graph's clip.
const AnimationClip& Animator::posingClip(const AnimationClip& named) const {
    if (clipModel_.empty()) return named;
    if (clipModelRead_ != clipModel_) {
        // Remembered before loading, so a model that fails is not loaded again for every sample
        // but only once the name changes.
        clipModelRead_ = clipModel_;
        std::string error;
        clipModelLoaded_ = ModelLibrary::model(clipModel_, error);
        if (!clipModelLoaded_) logOnce(LogLevel::Error, error);
    }
    if (!clipModelLoaded_) return named;
    for (const std::shared_ptr<const AnimationClip>& clip : clipModelLoaded_->clips()) {
        if (clip->name() == named.name()) return *clip;
    }
    return named;
}

// ---------------------------------------------------------------------------------------------
// Controller and parameters.

const AnimatorGraph* Animator::bind() const {
    // Without bound_, a null controller on the first call could pass for one already bound. A null
    // graph is cached too, so a controller with errors is not asked again.
    if (bound_ && boundTo_ == controller_) return graph_;
    bound_ = true;
    boundTo_ = controller_;
    graph_ = controller_ ? controller_->graph() : nullptr;
    // Values lie in the graph's parameter order, so conditions, blends and speed factors index
    // them directly. Binding another controller discards values set earlier and starts from the
    // defaults.
    values_.clear();
    if (graph_) {
        for (const AnimatorGraph::Parameter& p : graph_->parameters()) {
            values_.push_back(Value{p.floatDefault, p.intDefault, p.boolDefault});
        }
    }
    return graph_;
}

// Binds for callers that are about to change playback. The getters use bind alone, since it is
// const and leaves the playback fields as they are.
const AnimatorGraph* Animator::prepare() {
    const AnimatorGraph* graph = bind();
    // State indices from another controller's graph would point at unrelated states, so playback
    // starts over.
    if (playbackFor_ != controller_) {
        playbackFor_ = controller_;
        entered_ = false;
        transitioning_ = false;
        current_ = {};
    }
    return graph;
}

void Animator::setController(const AnimatorController* controller) {
    if (controller == controller_) return;
    // The hashes are collected while graph_ is still the old one; after prepare the old state
    // indices can no longer be looked up.
    std::vector<int32_t> left;
    if (playing()) {
        left.push_back(hashOf(current_.state));
        if (transitioning_) left.push_back(hashOf(next_.state));
    }
    controller_ = controller;
    prepare();
    // A listener or receiver may swap the controller in the middle of an evaluation, whose
    // remaining steps were worked out for the old graph.
    if (evaluating_) evaluationCut_ = true;
    reportExits(left);
}

std::string Animator::describe() const { return "Animator on " + inQuotes(gameObject().name()); }

void Animator::logOnce(LogLevel level, const std::string& text) const {
    // The insert succeeds only for a text not seen before, so a wrong name used every frame gives
    // one log line instead of a stream.
    if (logged_.insert(text).second) log::write(level, text, &gameObject());
}

// The one lookup behind the getters and setters. It returns null after logging when there is no
// usable graph, no such parameter or a different type; setters then change nothing and getters
// return zero or false.
const Animator::Value* Animator::parameter(int32_t hash, std::string_view name, Type type) const {
    const AnimatorGraph* graph = bind();
    const std::string typeName(enumName(type));
    if (!graph) {
        logOnce(LogLevel::Warning, describe() + (controller_ ? " has a controller with errors" : " has no controller") +
                                       ": no " + typeName + " parameter " + label(hash, name));
        return nullptr;
    }
    std::optional<size_t> index = graph->findParameter(hash);
    // Two names can share a hash, so a caller's name is compared as well. Calls by hash alone pass
    // an empty name and skip this check.
    if (!index || (!name.empty() && graph->parameters()[*index].name != name)) {
        logOnce(LogLevel::Warning, describe() + ": no " + typeName + " parameter " + label(hash, name));
        return nullptr;
    }
    const AnimatorGraph::Parameter& found = graph->parameters()[*index];
    if (found.type != type) {
        logOnce(LogLevel::Warning, describe() + ": the parameter " + inQuotes(found.name) + " is of type " +
                                       std::string(enumName(found.type)) + ", not " + typeName);
        return nullptr;
    }
    // Points into values_, so it holds only until bind refills them for another controller.
    return &values_[*index];
}

Animator::Value* Animator::parameter(int32_t hash, std::string_view name, Type type) {
    // The search is written once, in the const overload. This one is called on an animator that is
    // not const, so the setters may write through the result.
    return const_cast<Value*>(std::as_const(*this).parameter(hash, name, type));
}

void Animator::setFloat(std::string_view name, float value) {
    if (Value* v = parameter(stringToHash(name), name, Type::Float)) v->number = value;
}
void Animator::setFloat(int32_t hash, float value) {
    if (Value* v = parameter(hash, {}, Type::Float)) v->number = value;
}
void Animator::setInteger(std::string_view name, int32_t value) {
    if (Value* v = parameter(stringToHash(name), name, Type::Int)) v->integer = value;
}
void Animator::setInteger(int32_t hash, int32_t value) {
    if (Value* v = parameter(hash, {}, Type::Int)) v->integer = value;
}
void Animator::setBool(std::string_view name, bool value) {
    if (Value* v = parameter(stringToHash(name), name, Type::Bool)) v->flag = value;
}
void Animator::setBool(int32_t hash, bool value) {
    if (Value* v = parameter(hash, {}, Type::Bool)) v->flag = value;
}
// A trigger stays set until a transition that names it in its conditions is taken, or until it is
// reset. Setting it twice before then still counts once.
void Animator::setTrigger(std::string_view name) {
    if (Value* v = parameter(stringToHash(name), name, Type::Trigger)) v->flag = true;
}
void Animator::setTrigger(int32_t hash) {
    if (Value* v = parameter(hash, {}, Type::Trigger)) v->flag = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (Value* v = parameter(stringToHash(name), name, Type::Trigger)) v->flag = false;
}
void Animator::resetTrigger(int32_t hash) {
    if (Value* v = parameter(hash, {}, Type::Trigger)) v->flag = false;
}

float Animator::getFloat(std::string_view name) const {
    const Value* v = parameter(stringToHash(name), name, Type::Float);
    return v ? v->number : 0.0f;
}
float Animator::getFloat(int32_t hash) const {
    const Value* v = parameter(hash, {}, Type::Float);
    return v ? v->number : 0.0f;
}
int32_t Animator::getInteger(std::string_view name) const {
    const Value* v = parameter(stringToHash(name), name, Type::Int);
    return v ? v->integer : 0;
}
int32_t Animator::getInteger(int32_t hash) const {
    const Value* v = parameter(hash, {}, Type::Int);
    return v ? v->integer : 0;
}
bool Animator::getBool(std::string_view name) const {
    const Value* v = parameter(stringToHash(name), name, Type::Bool);
    return v && v->flag;
}
bool Animator::getBool(int32_t hash) const {
    const Value* v = parameter(hash, {}, Type::Bool);
    return v && v->flag;
}
bool Animator::isTriggerSet(std::string_view name) const {
    const Value* v = parameter(stringToHash(name), name, Type::Trigger);
    return v && v->flag;
}
bool Animator::isTriggerSet(int32_t hash) const {
    const Value* v = parameter(hash, {}, Type::Trigger);
    return v && v->flag;
}

// Unlike the getters this logs nothing and accepts a parameter of any type, so it suits asking
// before use.
bool Animator::hasParameter(std::string_view name) const {
    const AnimatorGraph* graph = bind();
    std::optional<size_t> index = graph ? graph->findParameter(stringToHash(name)) : std::nullopt;
    return index && graph->parameters()[*index].name == name;
}

bool Animator::hasParameter(int32_t hash) const {
    const AnimatorGraph* graph = bind();
    return graph && graph->findParameter(hash).has_value();
}

// ---------------------------------------------------------------------------------------------
// States.

int32_t Animator::hashOf(size_t state) const { return graph_->states()[state].hash; }

// The time is normalised and not wrapped: 2.25 in a looping state means a quarter of the way
// through the third round. The length of a blended state follows its blend parameter and can
// change from one call to the next.
Animator::StateInfo Animator::infoOf(const Playing& playing) const {
    const AnimatorGraph::State& state = graph_->states()[playing.state];
    return StateInfo{state.name, state.hash, playing.time, lengthOf(playing.state), state.loop};
}

Animator::StateInfo Animator::currentState() const {
    const AnimatorGraph* graph = bind();
    if (!graph) return {};
    // Before the first evaluation: the state it will start in.
    return playing() ? infoOf(current_) : infoOf(Playing{graph->defaultState(), 0});
}

Animator::StateInfo Animator::nextState() const {
    // Outside a crossfade there is no next state, and next_ may still hold an old one.
    if (!bind() || !playing() || !transitioning_) return {};
    return infoOf(next_);
}

bool Animator::hasState(std::string_view name) const {
    const AnimatorGraph* graph = bind();
    std::optional<size_t> index = graph ? graph->findState(stringToHash(name)) : std::nullopt;
    return index && graph->states()[*index].name == name;
}

bool Animator::hasState(int32_t hash) const {
    const AnimatorGraph* graph = bind();
    return graph && graph->findState(hash).has_value();
}

void Animator::play(std::string_view stateName, double normalizedTime) {
    playState(stringToHash(stateName), stateName, normalizedTime);
}

void Animator::play(int32_t stateHash, double normalizedTime) { playState(stateHash, {}, normalizedTime); }

// Jumps to the state at once, without a crossfade and without testing any transition. Playing the
// state that is already current restarts it and reports both an entry and an exit.
void Animator::playState(int32_t stateHash, std::string_view name, double normalizedTime) {
    const AnimatorGraph* graph = prepare();
    if (!graph) {
        logOnce(LogLevel::Error, describe() + (controller_ ? " has a controller with errors" : " has no controller") +
                                     ": can't play the state " + label(stateHash, name));
        return;
    }
    std::optional<size_t> index = graph->findState(stateHash);
    if (!index || (!name.empty() && graph->states()[*index].name != name)) {
        logOnce(LogLevel::Error, describe() + ": no state " + label(stateHash, name));
        return;
    }
    std::vector<int32_t> left;
    // Read after prepare, so playback belonging to a previous controller has been dropped and
    // yields no exits here.
    if (entered_) {
        left.push_back(hashOf(current_.state));
        if (transitioning_) left.push_back(hashOf(next_.state));
    }
    // Negative and NaN start times both fail the comparison and become 0. Larger values are kept
    // whole, so 1.5 starts a looping state halfway through its second round.
    current_ = Playing{*index, normalizedTime > 0 ? normalizedTime : 0};
    transitioning_ = false;
    entered_ = true;
    if (evaluating_) evaluationCut_ = true;
    // Entering before leaving keeps a shared group alive. Going from A to B in one group, the
    // members go from A to A and B, then to B, so the group itself reports neither an exit nor a
    // new entry.
    reportEnter(*index);
    reportExits(left);
}

// ---------------------------------------------------------------------------------------------
// Evaluation.

void Animator::lateUpdate() {
    const Time& clock = gameObject().engine().time();
    // Unscaled time is capped, so a long stall between frames doesn't make the animation leap by
    // its whole length.
    evaluate(updateMode_ == UpdateMode::Normal ? clock.deltaTime
                                               : std::min(clock.unscaledDeltaTime, Time::kMaximumDeltaTime));
}

void Animator::evaluate(float deltaTime) {
    if (evaluating_) return;  // a receiver asked for an evaluation inside this one
    if (!prepare()) return;
    // While this is set, playState and setController mark the evaluation as cut, and a nested
    // evaluate returns at once.
    evaluating_ = true;
    evaluationCut_ = false;
    run(deltaTime);
    evaluating_ = false;
    evaluationCut_ = false;
}

// Spends the time step in pieces that end at an exit time, at the end of a crossfade or when the
// step is used up. Transitions are tested between pieces, so one long frame passes through the
// same changes as several short ones would.
void Animator::run(float deltaTime) {
    const AnimatorGraph& graph = *graph_;
    // The first evaluation enters the default state even when no time passes, so its entry is
    // reported before anything else plays.
    if (!entered_) {
        current_ = Playing{graph.defaultState(), 0};
        entered_ = true;
        reportEnter(current_.state);
        if (cut()) return;
    }
    double remaining = static_cast<double>(deltaTime) * speed_;
    // With zero, negative or NaN time no transition is tested either, so a trigger set while the
    // clock stands still waits for the next real step.
    if (!(remaining > 0)) return;

    // Instant transitions whose conditions keep holding could lead from A to B and back without
    // using any time. The limit ends such a chain, and whatever time is left is dropped.
    for (int pass = 0; pass < kMaximumStepsPerEvaluation; ++pass) {
        if (tryTransition() && cut()) return;
        // Checked after the transitions, so an exit time reached exactly at the end of the step is
        // acted on in this evaluation instead of the next one.
        if (!(remaining > 0)) return;

        // Play up to the first point where something happens: the crossfade ends, or the state
        // that decides (the destination during a crossfade) reaches the exit time of a
        // transition that could then be taken.
        double step = remaining;
        // A piece never runs past the end of the crossfade, since from there on only the
        // destination plays.
        if (transitioning_) step = std::min(step, transitionDuration_ - transitionElapsed_);
        double exitPoint = 0;
        bool stopsAtExit = false;
        const bool decidingIsNext = transitioning_;
        if (!transitioning_ || transitionCanInterrupt_) {
            const Playing& deciding = decidingIsNext ? next_ : current_;
            const AnimatorGraph::State& state = graph.states()[deciding.state];
            const double rate = rateOf(deciding.state);
            // A state standing still never reaches an exit time, and dividing by its rate would
            // fail.
            if (rate > 0) {
                for (size_t t : state.transitions) {
                    const AnimatorGraph::Transition& transition = graph.transitions()[t];
                    // Exit times already behind were judged by tryTransition just before; only
                    // those still ahead can shorten the piece.
                    if (!transition.hasExitTime || deciding.time >= transition.exitTime) continue;
                    if (!eligible(t, deciding)) continue;
                    // Normalised distance over normalised time per second gives seconds. A
                    // two-second state has rate 0.5, so from 0.5 to an exit time of 0.8 takes 0.6
                    // seconds.
                    const double until = (transition.exitTime - deciding.time) / rate;
                    if (until <= step) {
                        step = until;
                        exitPoint = transition.exitTime;
                        stopsAtExit = true;
                    }
                }
            }
        }
        // Decided before the elapsed time grows, and by comparing with the step, because the sum
        // could round to just under the duration and leave a sliver of crossfade.
        const bool endsCrossfade = transitioning_ && transitionDuration_ - transitionElapsed_ <= step;

        // The exact exit time is handed over so that the state lands on it. A time computed from
        // the rate could round to just below, and tryTransition would then not see it as reached.
        advance(current_, step, stopsAtExit && !decidingIsNext ? &exitPoint : nullptr);
        // An event receiver may have replaced the playback, and the rest of this piece was
        // measured for the old one.
        if (cut()) return;
        if (transitioning_) {
            advance(next_, step, stopsAtExit && decidingIsNext ? &exitPoint : nullptr);
            if (cut()) return;
            transitionElapsed_ += step;
        }
        remaining -= step;
        if (endsCrossfade) {
            finishTransition();
            if (cut()) return;
        }
    }
}

// Tests the conditions but not the exit time, which the callers compare themselves. A transition
// without conditions is eligible, and triggers are only read here, so asking does not use them up.
bool Animator::eligible(size_t index, const Playing& deciding) const {
    const AnimatorGraph::Transition& transition = graph_->transitions()[index];
    // Without this, a condition that stays true would restart the state again and again.
    if (transition.fromAnyState && !transition.canTransitionToSelf && transition.to == deciding.state) return false;
    for (const AnimatorGraph::Condition& condition : transition.conditions) {
        const Value& value = values_[condition.parameter];
        const Type type = graph_->parameters()[condition.parameter].type;
        // Widened to double so that whole numbers and floats are compared with the threshold in
        // the same way. A NaN value fails every comparison except NotEquals.
        const double number = type == Type::Int ? static_cast<double>(value.integer) : static_cast<double>(value.number);
        bool holds = false;
        switch (condition.mode) {
            case Mode::If: holds = value.flag; break;
            case Mode::IfNot: holds = !value.flag; break;
            case Mode::Greater: holds = number > condition.threshold; break;
            case Mode::Less: holds = number < condition.threshold; break;
            case Mode::Equals: holds = number == condition.threshold; break;
            case Mode::NotEquals: holds = number != condition.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Takes the first transition in the state's own order that can be taken. During a crossfade that
// allows interruption, the destination's transitions are the ones tested.
bool Animator::tryTransition() {
    if (transitioning_ && !transitionCanInterrupt_) return false;
    const Playing& deciding = transitioning_ ? next_ : current_;
    for (size_t t : graph_->states()[deciding.state].transitions) {
        const AnimatorGraph::Transition& transition = graph_->transitions()[t];
        // State time keeps counting across loops, so a looping state at 2.3 has passed an exit
        // time of 0.8 for good and does not wait for 0.8 of each round.
        if (transition.hasExitTime && deciding.time < transition.exitTime) continue;
        if (!eligible(t, deciding)) continue;
        startTransition(t);
        return true;
    }
    return false;
}

void Animator::startTransition(size_t index) {
    const AnimatorGraph::Transition& transition = graph_->transitions()[index];
    for (const AnimatorGraph::Condition& condition : transition.conditions) {
        // Only the triggers named by the transition being taken are lowered; others stay set for
        // later transitions.
        if (graph_->parameters()[condition.parameter].type == Type::Trigger) values_[condition.parameter].flag = false;
    }
    // States are changed first, then reported: a listener sees the new playback.
    std::vector<int32_t> left;
    if (transitioning_) {
        // An interruption: the crossfade under way ends at once.
        left.push_back(hashOf(current_.state));
        // If C interrupts a crossfade from A to B, A is left now, B becomes the current state with
        // the time it has reached, and the way to C starts from B.
        current_ = next_;
        transitioning_ = false;
    }
    const Playing target{transition.to, 0};
    if (transition.duration > 0) {
        // The state being left keeps playing under the crossfade, so its exit is not collected
        // here; finishTransition reports it.
        next_ = target;
        transitioning_ = true;
        transitionElapsed_ = 0;
        transitionDuration_ = transition.duration;
        transitionCanInterrupt_ = transition.canInterrupt;
    } else {
        left.push_back(hashOf(current_.state));
        current_ = target;
    }
    // The new state is reported before the old ones, which keeps a group shared by both from
    // closing. The exits are hashes, not indices, so they stay right even if a listener changes
    // the controller during the entry report.
    reportEnter(transition.to);
    reportExits(left);
}

void Animator::finishTransition() {
    const int32_t left = hashOf(current_.state);
    // The destination carries on from the time it reached during the crossfade instead of starting
    // again.
    current_ = next_;
    transitioning_ = false;
    reportExit(left);
}

void Animator::advance(Playing& playing, double seconds, const double* endAt) {
    const double from = playing.time;
    const double to = endAt ? *endAt : from + seconds * rateOf(playing.state);
    // Stored before the events fire, so a receiver that asks for the current state sees the time
    // after the step.
    playing.time = to;
    if (to > from) fireEvents(playing.state, from, to);
}

void Animator::fireEvents(size_t index, double from, double to) {
    const AnimatorGraph::State& state = graph_->states()[index];
    // The state's own events and those of the clip playing (in a blend, the one weighing most),
    // merged by time.
    const std::vector<AnimatorGraph::ClipEvent>* clipEvents = nullptr;
    if (!state.motions.empty()) {
        const Mix mix = mixOf(index);
        // A blend fires the events of one clip only, so two similar clips don't both send theirs.
        // At a mix of 0.3 the first clip's events count, from 0.5 on the second's.
        clipEvents = &state.motions[mix.t < 0.5f ? mix.first : mix.second].events;
        if (clipEvents->empty()) clipEvents = nullptr;
    }
    if (clipEvents && !state.events.empty()) {
        mergedEvents_.clear();
        // Both lists must already be sorted by time. At equal times the state's own events come
        // before the clip's.
        std::merge(state.events.begin(), state.events.end(), clipEvents->begin(), clipEvents->end(),
                   std::back_inserter(mergedEvents_),
                   [](const AnimatorGraph::ClipEvent& a, const AnimatorGraph::ClipEvent& b) { return a.at < b.at; });
        // A receiver may start another evaluation's firing: work on a copy.
        const std::vector<AnimatorGraph::ClipEvent> events = mergedEvents_;
        fireEventList(events, state.loop, from, to);
        return;
    }
    fireEventList(clipEvents ? *clipEvents : state.events, state.loop, from, to);
}

void Animator::fireEventList(const std::vector<AnimatorGraph::ClipEvent>& events, bool looping, double from, double to) {
    if (events.empty()) return;
    // An event crosses when its time lies in (from, to]; the very start of a state counts, so
    // an event at 0 fires on the state's first step.
    const bool fromStart = from == 0;
    auto crosses = [&](double at) { return (at > from || (fromStart && at == 0)) && at <= to; };
    if (!looping) {
        for (const AnimatorGraph::ClipEvent& event : events) {
            if (!crosses(event.at)) continue;
            sendClipEvent(event.operation, event.argument);
            if (cut()) return;
        }
        return;
    }
    // Each round adds its number to the event times. Going from 1.8 to 2.1 with events at 0 and
    // 0.9 visits rounds 1 and 2, firing the second event at 1.9 and the first at 2.0.
    double loop = std::floor(from);
    const double last = std::floor(to);
    // After a very large step only the latest rounds send their events, which bounds the number of
    // calls.
    if (last - loop > kMaximumLoopsPerStep) loop = last - kMaximumLoopsPerStep;
    for (; loop <= last; ++loop) {
        for (const AnimatorGraph::ClipEvent& event : events) {
            const double at = loop + event.at;
            // The events are in time order, so the later ones of this round lie beyond the step as
            // well.
            if (at > to) break;
            if (!crosses(at)) continue;
            sendClipEvent(event.operation, event.argument);
            if (cut()) return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Deliveries.

double Animator::rateOf(size_t index) const {
    // Gives normalised time per second: speed 1.5 with a factor of 2 and a length of 3 seconds
    // gives 1 round a second. The animator's own speed is left out, because run has already
    // applied it to the time step.
    const AnimatorGraph::State& state = graph_->states()[index];
    double speed = state.speed;
    if (state.speedParameter) {
        const float factor = values_[*state.speedParameter].number;
        // A factor that is zero, negative, infinite or NaN stops the state, so playback never runs
        // backwards.
        speed *= std::isfinite(factor) && factor > 0 ? factor : 0.0f;
    }
    return speed / lengthOf(index);
}

// Picks the two neighbouring motions around the blend value and the share of the second. With
// thresholds 0, 2 and 6, a value of 3 lies between motions 1 and 2 with a share of (3 - 2) / (6 -
// 2) = 0.25. Values outside the range hold the motion at that end.
Animator::Mix Animator::mixOf(size_t index) const {
    const AnimatorGraph::State& state = graph_->states()[index];
    Mix mix;
    if (state.motions.size() < 2 || !state.blendParameter) return mix;
    const float value = values_[*state.blendParameter].number;
    const size_t last = state.motions.size() - 1;
    if (!(value > state.motions.front().threshold)) return mix;  // also a NaN
    if (value >= state.motions[last].threshold) return Mix{last, last, 0.0f};
    size_t i = 0;
    while (i + 1 < last && value >= state.motions[i + 1].threshold) ++i;
    // The value is at least from and below to, because the ends were handled above, so the
    // division below never has a zero divisor.
    const float from = state.motions[i].threshold, to = state.motions[i + 1].threshold;
    return Mix{i, i + 1, (value - from) / (to - from)};
}

double Animator::lengthOf(size_t index) const {
    const AnimatorGraph::State& state = graph_->states()[index];
    if (state.motions.size() < 2) return state.length;
    const Mix mix = mixOf(index);
    const double a = state.motions[mix.first].clip->duration(), b = state.motions[mix.second].clip->duration();
    return a + (b - a) * mix.t;
}

// ---------------------------------------------------------------------------------------------
// Poses.

void Animator::sampleState(const Playing& playing, const Skeleton& skeleton, std::span<JointPose> out,
                           std::vector<JointPose>& scratch) const {
    // Clips write only the joints they key, so the others must start from the rest pose and not
    // from whatever the buffer held.
    skeleton.restPose(out);
    const AnimatorGraph::State& state = graph_->states()[playing.state];
    if (state.motions.empty()) return;
    // Normalised time to the clip's seconds: looping clips wrap, others hold their last pose.
    const double within = state.loop ? playing.time - std::floor(playing.time) : std::min(playing.time, 1.0);
    auto seconds = [&](size_t motion) { return static_cast<float>(within * state.motions[motion].clip->duration()); };
    const Mix mix = mixOf(playing.state);
    posingClip(*state.motions[mix.first].clip).sample(skeleton, seconds(mix.first), out);
    if (mix.first == mix.second || mix.t <= 0.0f) return;
    // The second motion needs its own full pose, again starting from rest, before the two are
    // blended joint by joint.
    scratch.resize(skeleton.jointCount());
    skeleton.restPose(scratch);
    posingClip(*state.motions[mix.second].clip).sample(skeleton, seconds(mix.second), scratch);
    for (size_t j = 0; j < skeleton.jointCount(); ++j) out[j] = JointPose::blend(out[j], scratch[j], mix.t);
}

// Fills out for the present playback without advancing it, so out needs room for every joint of
// the skeleton. Without a usable graph it gives the rest pose.
void Animator::samplePose(const Skeleton& skeleton, std::span<JointPose> out) const {
    const AnimatorGraph* graph = bind();
    if (!graph) {
        skeleton.restPose(out);
        return;
    }
    if (!playing()) {
        // Before the first evaluation this shows the start of the default state, matching what
        // currentState answers.
        sampleState(Playing{graph->defaultState(), 0}, skeleton, out, poseScratch_[0]);
        return;
    }
    sampleState(current_, skeleton, out, poseScratch_[0]);
    if (!transitioning_) return;
    // The destination pose needs a buffer of its own: sampleState uses the first scratch for its
    // inner blend and would overwrite it.
    std::vector<JointPose>& next = poseScratch_[1];
    next.resize(skeleton.jointCount());
    sampleState(next_, skeleton, next, poseScratch_[0]);
    // The share of the destination grows evenly with time, so 0.1 seconds into a 0.4-second
    // crossfade it is 0.25.
    const float t = transitionDuration_ > 0 ? static_cast<float>(std::clamp(transitionElapsed_ / transitionDuration_, 0.0, 1.0)) : 1.0f;
    for (size_t j = 0; j < skeleton.jointCount(); ++j) out[j] = JointPose::blend(out[j], next[j], t);
}

void Animator::reportEnter(size_t state) {
    const int32_t hash = hashOf(state);
    if (const std::optional<int32_t> group = graph_->states()[state].group) {
        const bool first = std::none_of(groupMembers_.begin(), groupMembers_.end(),
                                        [&](const GroupMember& m) { return m.group == *group; });
        // Recorded before any report, so a listener that moves on to another state of the group
        // finds the group already open. A state replayed over itself is listed twice for a moment,
        // and its exit removes one entry.
        groupMembers_.push_back(GroupMember{hash, *group});
        if (first) notifyListeners(*group, true);
    }
    notifyListeners(hash, true);
}

void Animator::reportExit(int32_t stateHash) {
    notifyListeners(stateHash, false);
    // After the state's own report: a listener that moves on to another state of the group keeps it.
    auto member = std::find_if(groupMembers_.begin(), groupMembers_.end(),
                               [&](const GroupMember& m) { return m.state == stateHash; });
    if (member == groupMembers_.end()) return;
    // Copied out because the erase below makes the iterator unusable.
    const int32_t group = member->group;
    groupMembers_.erase(member);
    if (std::none_of(groupMembers_.begin(), groupMembers_.end(), [&](const GroupMember& m) { return m.group == group; })) {
        notifyListeners(group, false);
    }
}

void Animator::reportExits(const std::vector<int32_t>& hashes) {
    for (int32_t hash : hashes) reportExit(hash);
}

// These two reach the listeners directly and leave the group membership untouched.
void Animator::sendStateEnter(int32_t stateHash) { notifyListeners(stateHash, true); }
void Animator::sendStateExit(int32_t stateHash) { notifyListeners(stateHash, false); }

void Animator::notifyListeners(int32_t stateHash, bool enter) {
    if (!alive()) return;
    std::vector<AnimatorListener*> found;
    // The listeners are gathered before the first call, since a listener may add or remove
    // components while it runs.
    gameObject().getComponents(found);
    // Refs: a listener destroyed by an earlier one is skipped.
    std::vector<Ref<AnimatorListener>> listeners(found.begin(), found.end());
    for (const Ref<AnimatorListener>& ref : listeners) {
        AnimatorListener* listener = ref.get();
        if (!listener) continue;
        if (enter) {
            guarded("onStateEnter", &gameObject(), [&] { listener->onStateEnter(*this, stateHash); });
        } else {
            guarded("onStateExit", &gameObject(), [&] { listener->onStateExit(*this, stateHash); });
        }
    }
}

// Calls the named operation on every living component of the object that has it, not just the
// first one found.
void Animator::sendClipEvent(std::string_view operation, std::string_view argument) {
    if (!alive()) return;
    struct Call {
        Ref<Component> target;
        const ComponentType* type;
        const OperationInfo* operation;
    };
    std::vector<Call> calls;  // found first: a receiver may add components
    const TypeRegistry& types = TypeRegistry::global();
    for (const auto& component : gameObject().components()) {
        if (!component->alive()) continue;
        const ComponentType* type = types.componentOf(*component);
        // Components of types the registry doesn't know have no operations to search.
        if (!type) continue;
        if (const OperationInfo* found = type->fields().findOperation(operation)) {
            calls.push_back(Call{Ref<Component>(component.get()), type, found});
        }
    }
    if (calls.empty()) {
        logOnce(LogLevel::Error, "No component on " + inQuotes(gameObject().name()) + " has the operation " +
                                     inQuotes(operation) + " that a clip event calls");
        return;
    }
    const std::string where = "clip event " + inQuotes(operation);
    for (const Call& call : calls) {
        Component* target = call.target.get();
        // An earlier receiver may have destroyed this one since it was collected.
        if (!target) continue;
        const std::type_info* parameter = call.operation->parameter();
        // An operation without a parameter is still called, and the event's argument is dropped.
        if (!parameter) {
            guarded(where, &gameObject(), [&] { call.operation->invoke(*target, nullptr); });
        } else if (*parameter == typeid(std::string)) {
            // The operation is handed the address of a value of exactly its parameter type, so a
            // string and a string view each need their own local.
            const std::string text(argument);
            guarded(where, &gameObject(), [&] { call.operation->invoke(*target, &text); });
        } else if (*parameter == typeid(std::string_view)) {
            const std::string_view text = argument;
            guarded(where, &gameObject(), [&] { call.operation->invoke(*target, &text); });
        } else {
            logOnce(LogLevel::Error, "The operation " + inQuotes(operation) + " of " + call.type->name() + " takes " +
                                         call.operation->parameterKind() + "; a clip event passes a text or nothing");
        }
    }
}

}  // namespace engine
