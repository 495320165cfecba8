/*
 * Turns a parsed AnimatorController into the indexed graph that playback reads. Parameters are
 * read first, then states, then transitions, because each later step looks names up in what the
 * earlier ones stored. Entries are pushed at the same position as in the controller even when
 * faulty, so indices agree between the two and one pass can report many faults. Messages go to the
 * ReadContext, whose Step objects mark the field being read for as long as they are in scope. The
 * graph is handed out only if the error count has not moved; the per-state transition lists are
 * filled last.
 */
#include "engine/animation/animator_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/animation/animator_hash.h"
#include "engine/animation/model_library.h"
#include "engine/assets/quoted.h"
#include "engine/assets/read_context.h"

namespace engine {
namespace {

using Controller = AnimatorController;
using Mode = Controller::Condition::Mode;
using Type = Controller::ParameterType;

// Cut short like every quoted value in a content error.
std::string quotedName(std::string_view text) { return quoteValue(text); }

// Prints with %g, so at most six significant digits: 0.5 gives "0.5" and 1234567 gives
// "1.23457e+06". That form always fits the 32 characters.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Lists the names for an error message in file order, skipping empty and repeated ones, so "Walk",
// "", "Run", "Walk" gives "Walk, Run". The items need a `name` member of string type.
template <typename Item>
std::string namesOf(const std::vector<Item>& items) {
    // The views point into the items' own strings, which stay put while the loop runs.
    std::vector<std::string_view> seen;
    std::string names;
    for (const Item& item : items) {
        if (item.name.empty() || std::find(seen.begin(), seen.end(), item.name) != seen.end()) continue;
        seen.push_back(item.name);
        if (!names.empty()) names += ", ";
        names += item.name;
    }
    return names.empty() ? "(none)" : names;
}

// The condition modes a parameter type takes, as a designer reads them.
std::string_view modesFor(Type type) {
    switch (type) {
        case Type::Float: return "Greater or Less";
        case Type::Int: return "Greater, Less, Equals or NotEquals";
        case Type::Bool: return "If or IfNot";
        case Type::Trigger: return "If";
    }
    // Reached only by a value outside the four named types.
    return "";
}

// Decides which comparisons a condition may make on a parameter. Keep it in step with modesFor,
// which words the same rule for the error message that follows a refusal.
bool suits(Type type, Mode mode) {
    switch (type) {
        case Type::Float: return mode == Mode::Greater || mode == Mode::Less;
        // Int is defined by what it refuses, so a mode added to the enum would be accepted here
        // until it is excluded, while the other types would refuse it.
        case Type::Int: return mode != Mode::If && mode != Mode::IfNot;
        case Type::Bool: return mode == Mode::If || mode == Mode::IfNot;
        case Type::Trigger: return mode == Mode::If;
    }
    return false;
}

// True when the value converts to int32_t without loss, which the cast in readDefault relies on.
// 2147483647 passes; 2147483648, 0.5, NaN and infinity do not.
bool isWhole(double value) {
    return std::isfinite(value) && value == std::floor(value) && value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

// Names are found by hash (as the game asks for them); two names with one hash can't both be found.
template <typename Item>
bool claimName(const std::string& name, std::string_view what, const std::vector<Item>& items,
               std::unordered_map<int32_t, size_t>& index, size_t position, ReadContext& context) {
    ReadContext::Step step(context, "name");
    if (name.empty()) {
        context.error("a " + std::string(what) + " needs a name");
        return false;
    }
    // emplace leaves an existing entry alone, so the first item with a hash keeps it and `it` then
    // points at that earlier item. `position` must be an index into `items` for the lookup below
    // to find its name.
    auto [it, fresh] = index.emplace(animatorHash(name), position);
    if (fresh) return true;
    const std::string& other = items[it->second].name;
    if (other == name) {
        context.error(quotedName(name) + " is the name of an earlier " + std::string(what));
    } else {
        context.error(quotedName(name) + " has the same hash as the " + std::string(what) + " " + quotedName(other) +
                      "; rename one of them");
    }
    return false;
}

// Copies the default into the one field of `out` that matches the parameter's type; the other two
// keep their initial values. On a mismatch nothing is copied and the fault is reported under
// "default".
void readDefault(const Controller::Parameter& in, AnimatorGraph::Parameter& out, ReadContext& context) {
    using Kind = Controller::DefaultValue::Kind;
    const Controller::DefaultValue& value = in.defaultValue;
    ReadContext::Step step(context, "default");
    const std::string got = value.kind == Kind::Bool ? (value.flag ? "true" : "false") : number(value.number);
    switch (in.type) {
        case Type::Float:
            if (value.kind == Kind::Bool) {
                context.error("a Float parameter's default is a number, got " + got);
            } else if (!std::isfinite(static_cast<float>(value.number))) {
                context.error(got + " is out of range for a Float parameter");
            } else {
                out.floatDefault = static_cast<float>(value.number);
            }
            break;
        case Type::Int:
            // isWhole must pass before the cast below, since converting a double outside int32_t's
            // range is undefined.
            if (value.kind == Kind::Bool || !isWhole(value.number)) {
                context.error("an Int parameter's default is a whole number, got " + got);
            } else {
                out.intDefault = static_cast<int32_t>(value.number);
            }
            break;
        case Type::Bool:
            if (value.kind == Kind::Number) {
                context.error("a Bool parameter's default is true or false, got " + got);
            } else {
                out.boolDefault = value.flag;
            }
            break;
        case Type::Trigger:
            // An explicit false is let through because it says the same as unset; true or a number
            // is refused.
            if (value.kind == Kind::Number || (value.kind == Kind::Bool && value.flag)) {
                context.error("a Trigger parameter starts unset and takes no default, got " + got);
            }
            break;
    }
}

// A finite number at least `minimum` (or more than it, when `strict`).
bool checkNumber(float value, std::string_view field, float minimum, bool strict, std::string_view rule,
                 ReadContext& context) {
    // NaN and infinity fail whatever the minimum is. With minimum 0, a strict check refuses 0 (a
    // length) and a plain one accepts it (a speed).
    if (std::isfinite(value) && (strict ? value > minimum : value >= minimum)) return true;
    ReadContext::Step step(context, field);
    context.error(std::string(rule) + ", got " + number(value));
    return false;
}

// The clip a state plays, or the clips of its blend, with each clip's events in normalised time.
void readMotions(const Controller::State& in, const std::vector<AnimatorGraph::Parameter>& parameters,
                 const std::unordered_map<int32_t, size_t>& parameterIndex, const Controller& controller,
                 AnimatorGraph::State& out, ReadContext& context) {
    // Loads one clip by name. A failure is reported under whichever Step the caller has open, so
    // callers open "clip" first; the empty result tells them to add no motion.
    auto motion = [&](const std::string& name) -> std::optional<AnimatorGraph::Motion> {
        std::string error;
        std::shared_ptr<const AnimationClip> clip = ModelLibrary::clip(name, error);
        if (!clip) {
            context.error(error);
            return std::nullopt;
        }
        AnimatorGraph::Motion m;
        m.clip = clip;
        for (const AnimationClip::Event& event : clip->events()) {
            // An event at 0.5 s in a clip of 2 s gets 0.25. The division is done in double, the
            // type of ClipEvent::at.
            m.events.push_back({event.time / static_cast<double>(clip->duration()), event.operation, event.argument});
        }
        return m;
    };
    if (!in.clip.empty()) {
        ReadContext::Step step(context, "clip");
        // With both set, neither is loaded, and the blend branch below is skipped too, so the
        // conflict is reported once.
        if (!in.blend.empty()) {
            context.error("a state plays a clip or a blend, not both");
        } else if (std::optional<AnimatorGraph::Motion> m = motion(in.clip)) {
            out.motions.push_back(std::move(*m));
        }
    }
    if (!in.blend.empty() && in.clip.empty()) {
        ReadContext::Step list(context, "blend");
        if (in.blend.size() < 2) context.error("a blend mixes two clips or more");
        for (size_t b = 0; b < in.blend.size(); ++b) {
            ReadContext::Step at(context, b);
            const Controller::BlendClip& entry = in.blend[b];
            // Written as "not greater" so that equal thresholds and a NaN in the entry before are
            // caught as well: 0, 1, 1 is reported at the third clip.
            if (!std::isfinite(entry.threshold) || (b > 0 && !(entry.threshold > in.blend[b - 1].threshold))) {
                ReadContext::Step step(context, "threshold");
                context.error("a blend's thresholds rise from clip to clip, got " + number(entry.threshold));
            }
            ReadContext::Step step(context, "clip");
            if (std::optional<AnimatorGraph::Motion> m = motion(entry.clip)) {
                // A clip that fails to load leaves a gap, so motions can be shorter than the blend
                // list; the reported error then keeps the graph from being returned.
                m->threshold = entry.threshold;
                out.motions.push_back(std::move(*m));
            }
        }
    }
    const bool blends = !in.blend.empty() && in.clip.empty();
    ReadContext::Step step(context, "blendParameter");
    if (!blends) {
        if (!in.blendParameter.empty()) context.error("only a state with a blend follows a blend parameter");
        return;
    }
    // A hash match alone is not enough: the stored name is compared below, so a misspelt name that
    // happens to share a hash is reported as unknown instead of picking the wrong parameter.
    auto it = parameterIndex.find(animatorHash(in.blendParameter));
    if (in.blendParameter.empty()) {
        context.error("a blend follows a Float parameter; name it");
    } else if (it == parameterIndex.end() || parameters[it->second].name != in.blendParameter) {
        context.error("unknown parameter " + quotedName(in.blendParameter) + "; parameters: " + namesOf(controller.parameters));
    } else if (parameters[it->second].type != Type::Float) {
        context.error("a blend follows a Float parameter; " + quotedName(in.blendParameter) + " is " +
                      std::string(enumName(parameters[it->second].type)));
    } else {
        // Stored as an index into the graph's parameters, which have the same order as the
        // controller's.
        out.blendParameter = it->second;
    }
}

}  // namespace

// Looks up by hash alone, without comparing names. That is unambiguous because build refuses a
// controller in which two parameter names share a hash. The result indexes parameters().
std::optional<size_t> AnimatorGraph::findParameter(int32_t hash) const {
    auto it = parameterIndex_.find(hash);
    return it == parameterIndex_.end() ? std::nullopt : std::optional<size_t>(it->second);
}

// The state counterpart of findParameter; the result indexes states(). A group's hash finds
// nothing here, as build refuses a group that shares a state's hash.
std::optional<size_t> AnimatorGraph::findState(int32_t hash) const {
    auto it = stateIndex_.find(hash);
    return it == stateIndex_.end() ? std::nullopt : std::optional<size_t>(it->second);
}

std::unique_ptr<const AnimatorGraph> AnimatorGraph::build(const AnimatorController& controller, ReadContext& context) {
    auto graph = std::make_unique<AnimatorGraph>();
    // The context may already hold errors from elsewhere; comparing with this count at the end
    // makes the result depend on this controller's faults alone.
    const size_t errorsBefore = context.errorCount();

    {
        ReadContext::Step list(context, "parameters");
        for (size_t i = 0; i < controller.parameters.size(); ++i) {
            ReadContext::Step at(context, i);
            const Controller::Parameter& in = controller.parameters[i];
            Parameter out;
            out.name = in.name;
            out.hash = animatorHash(in.name);
            out.type = in.type;
            // The result is not needed here: a refused name has been reported, and the parameter
            // is still pushed below. Skipping it would shift later entries away from the positions
            // stored in parameterIndex_.
            claimName(in.name, "parameter", controller.parameters, graph->parameterIndex_, i, context);
            readDefault(in, out, context);
            graph->parameters_.push_back(std::move(out));
        }
    }

    {
        ReadContext::Step list(context, "states");
        if (controller.states.empty()) context.error("a controller needs at least one state");
        for (size_t i = 0; i < controller.states.size(); ++i) {
            ReadContext::Step at(context, i);
            const Controller::State& in = controller.states[i];
            State out;
            out.name = in.name;
            out.hash = animatorHash(in.name);
            out.length = in.length;
            out.loop = in.loop;
            out.speed = in.speed;
            claimName(in.name, "state", controller.states, graph->stateIndex_, i, context);
            // Must come before the length is settled, since a state with a clip takes its length
            // from that clip.
            readMotions(in, graph->parameters_, graph->parameterIndex_, controller, out, context);
            // The state's own length is checked only when it has no motion to take one from.
            // lengthOk then says whether event times can be measured against `length`.
            const bool lengthOk = !out.motions.empty() ||
                                  checkNumber(in.length, "length", 0, true, "a clip lasts more than 0 seconds", context);
            // For a blend this is the first clip's duration, the one with the lowest threshold.
            const double length = out.motions.empty() ? static_cast<double>(in.length) : out.motions.front().clip->duration();
            out.length = length;
            checkNumber(in.speed, "speed", 0, false, "a state's speed is 0 or more", context);
            if (!in.speedParameter.empty()) {
                ReadContext::Step step(context, "speedParameter");
                auto it = graph->parameterIndex_.find(animatorHash(in.speedParameter));
                if (it == graph->parameterIndex_.end() || graph->parameters_[it->second].name != in.speedParameter) {
                    context.error("unknown parameter " + quotedName(in.speedParameter) +
                                  "; parameters: " + namesOf(controller.parameters));
                } else if (graph->parameters_[it->second].type != Type::Float) {
                    context.error("a state's speed follows a Float parameter; " + quotedName(in.speedParameter) + " is " +
                                  std::string(enumName(graph->parameters_[it->second].type)));
                } else {
                    out.speedParameter = it->second;
                }
            }
            // Left unset for an empty name, so a state without a group is not given the hash of an
            // empty string.
            if (!in.group.empty()) out.group = animatorHash(in.group);
            ReadContext::Step events(context, "events");
            for (size_t e = 0; e < in.events.size(); ++e) {
                ReadContext::Step eventAt(context, e);
                const Controller::ClipEvent& event = in.events[e];
                if (event.operation.empty()) {
                    ReadContext::Step step(context, "operation");
                    context.error("a clip event names the operation it calls");
                }
                // Both ends are allowed, so an event may sit exactly at the end and get the
                // normalised time 1. Without a usable length there is no range to compare with,
                // and a second message would only repeat the first fault.
                if (lengthOk && !(std::isfinite(event.time) && event.time >= 0 && event.time <= length)) {
                    ReadContext::Step step(context, "time");
                    context.error(number(event.time) + " is outside the clip (0 to " + number(length) + " seconds)");
                }
                // Seconds become a share of one play: 1.5 s in a state of 2 s is stored as 0.75.
                if (lengthOk) out.events.push_back({event.time / length, event.operation, event.argument});
            }
            // A stable sort keeps events with equal times in file order, as the header promises.
            std::stable_sort(out.events.begin(), out.events.end(),
                             [](const ClipEvent& a, const ClipEvent& b) { return a.at < b.at; });
            graph->states_.push_back(std::move(out));
        }
    }

    {
        // Listeners tell a group from a state by its hash alone.
        ReadContext::Step list(context, "states");
        // A second pass, because a group may clash with a state further down the list, and
        // stateIndex_ is complete only after the first pass.
        for (size_t i = 0; i < controller.states.size(); ++i) {
            const std::string& group = controller.states[i].group;
            // Unlike the other lookups here, a matching hash is enough for a fault, even if the
            // names differ.
            if (group.empty() || graph->stateIndex_.find(animatorHash(group)) == graph->stateIndex_.end()) continue;
            ReadContext::Step at(context, i);
            ReadContext::Step step(context, "group");
            context.error(quotedName(group) + " is the name (or has the hash) of a state; a group needs a name of its own");
        }
    }

    // Gives the state's index only if the name itself matches, not just its hash. It reads
    // states_, so it can be used only after the states are in place.
    auto findState = [&](const std::string& name) -> std::optional<size_t> {
        auto it = graph->stateIndex_.find(animatorHash(name));
        if (it == graph->stateIndex_.end() || graph->states_[it->second].name != name) return std::nullopt;
        return it->second;
    };
    auto unknownState = [&](const std::string& name) {
        context.error((name.empty() ? std::string("no state named") : "unknown state " + quotedName(name)) +
                      "; states: " + namesOf(controller.states));
    };

    // With no default named, defaultState_ stays 0 and the first state in the file is the default.
    if (!controller.defaultState.empty()) {
        ReadContext::Step step(context, "defaultState");
        if (std::optional<size_t> found = findState(controller.defaultState)) {
            graph->defaultState_ = *found;
        } else {
            unknownState(controller.defaultState);
        }
    }

    {
        ReadContext::Step list(context, "transitions");
        for (size_t i = 0; i < controller.transitions.size(); ++i) {
            ReadContext::Step at(context, i);
            const Controller::Transition& in = controller.transitions[i];
            Transition out;
            out.fromAnyState = in.fromAnyState;
            out.hasExitTime = in.hasExitTime;
            out.exitTime = in.exitTime;
            out.duration = in.duration;
            out.canInterrupt = in.canInterrupt;
            out.canTransitionToSelf = in.canTransitionToSelf;
            // For a transition from any state, `from` keeps its initial 0, which is also the first
            // state's index. Readers must test fromAnyState before they use `from`.
            if (in.fromAnyState) {
                if (!in.from.empty()) {
                    ReadContext::Step step(context, "from");
                    context.error("a transition from any state names no from state, got " + quotedName(in.from));
                }
            } else {
                ReadContext::Step step(context, "from");
                if (in.from.empty()) {
                    context.error("a transition starts from a state (or sets fromAnyState)");
                } else if (std::optional<size_t> found = findState(in.from)) {
                    out.from = *found;
                } else {
                    unknownState(in.from);
                }
            }
            {
                ReadContext::Step step(context, "to");
                if (std::optional<size_t> found = findState(in.to)) {
                    out.to = *found;
                } else {
                    unknownState(in.to);
                }
            }
            // There is no upper limit, so an exit time above 1 is accepted.
            checkNumber(in.exitTime, "exitTime", 0, false, "an exit time is 0 or more", context);
            checkNumber(in.duration, "duration", 0, false, "a duration is 0 seconds or more", context);

            ReadContext::Step conditions(context, "conditions");
            if (in.conditions.empty() && !in.hasExitTime) {
                context.error("a transition without an exit time needs a condition (it would fire every frame)");
            }
            for (size_t c = 0; c < in.conditions.size(); ++c) {
                ReadContext::Step conditionAt(context, c);
                const Controller::Condition& condition = in.conditions[c];
                auto it = graph->parameterIndex_.find(animatorHash(condition.parameter));
                if (it == graph->parameterIndex_.end() || graph->parameters_[it->second].name != condition.parameter) {
                    ReadContext::Step step(context, "parameter");
                    context.error((condition.parameter.empty() ? std::string("no parameter named")
                                                               : "unknown parameter " + quotedName(condition.parameter)) +
                                  "; parameters: " + namesOf(controller.parameters));
                    // The remaining checks depend on the parameter's type, which is not known
                    // here.
                    continue;
                }
                const Type type = graph->parameters_[it->second].type;
                if (!suits(type, condition.mode)) {
                    ReadContext::Step step(context, "mode");
                    context.error(quotedName(enumName(condition.mode)) + " does not suit the " +
                                  std::string(enumName(type)) + " parameter " + quotedName(condition.parameter) +
                                  "; it takes " + std::string(modesFor(type)));
                } else if (type == Type::Int && !isWhole(condition.threshold)) {
                    // isWhole also refuses NaN and infinity, so the finite check below is left for
                    // the other types.
                    ReadContext::Step step(context, "threshold");
                    context.error("an Int parameter is compared with a whole number, got " + number(condition.threshold));
                } else if (!std::isfinite(condition.threshold)) {
                    ReadContext::Step step(context, "threshold");
                    context.error("a threshold is a finite number");
                }
                out.conditions.push_back({it->second, condition.mode, condition.threshold});
            }
            graph->transitions_.push_back(std::move(out));
        }
    }

    // Stops here because failed lookups left `from` and `to` at 0; linking them would attach
    // transitions to the first state.
    if (context.errorCount() != errorsBefore) return nullptr;
    // Walking transitions in the outer loop gives each state its list in file order. With 0: A to
    // B, 1: any to C, 2: A to C, state A gets 0, 1, 2 and B gets 1. C gets 1 as well, since a
    // transition from any state is listed for its own target too.
    for (size_t t = 0; t < graph->transitions_.size(); ++t) {
        const Transition& transition = graph->transitions_[t];
        for (size_t s = 0; s < graph->states_.size(); ++s) {
            if (transition.fromAnyState || transition.from == s) graph->states_[s].transitions.push_back(t);
        }
    }
    return graph;
}

}  // namespace engine
