/*
 * Maps animator controller definitions to and from their content fields and turns them into the
 * graph that animators play. The field declarations name the keys of each nested type, and a codec
 * covers the one value whose kind varies. Checking and playing share a single path,
 * AnimatorGraph::build, which reports faults to the context it is given. A check keeps only those
 * faults, while graph() keeps the built result for later calls and logs the faults.
 */
#include "engine/animation/animator_controller.h"

#include "engine/animation/animator_graph.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"

namespace engine {

// A parameter default is whichever the file writes: a number, true/false, or nothing.
template <>
struct Codec<AnimatorController::DefaultValue> : PlainCodec<AnimatorController::DefaultValue> {
    using Value = AnimatorController::DefaultValue;
    static std::string describe() { return "a number, or true or false"; }
    // The kind written in the file picks the kind stored: 0.5 gives Kind::Number with number 0.5,
    // true gives Kind::Bool with flag set. Whether that kind suits the parameter's type isn't
    // tested here. Text, a list or an object is reported and leaves `out` as it was.
    static void read(const ValueReader& value, Value& out, ReadContext& context) {
        if (value.isNumber()) {
            out = Value::of(value.number());
        } else if (value.isBool()) {
            out = Value::of(value.boolean());
        } else if (value.isNull()) {
            out = Value{};
        } else {
            codec::expected(context, describe(), value);
        }
    }
    // Mirrors read(): None goes out as null, which read() turns back into None, so a missing
    // default doesn't become 0 or false.
    static void write(const Value& value, ValueWriter& writer, WriteContext&) {
        switch (value.kind) {
            case Value::Kind::None: writer.null(); break;
            case Value::Kind::Number: writer.number(value.number); break;
            case Value::Kind::Bool: writer.boolean(value.flag); break;
        }
    }
};

namespace {

// Collects the faults of a check as content errors of one file.
class CheckContext final : public ReadContext {
public:
    // `errors` is held by reference, so the list must outlive the context.
    CheckContext(std::string file, ContentErrors& errors) : file_(std::move(file)), errors_(errors) {}

    // Lookups through this context resolve nothing and add no error of their own; only report()
    // adds to the list.
    Object* reference(const ValueReader&, const ReferenceKind&) override { return nullptr; }
    const Asset* asset(const ValueReader&, const AssetKind&) override { return nullptr; }
    const Template* templateReference(const ValueReader&) override { return nullptr; }
    bool action(const ValueReader&, const std::type_info*, ResolvedAction&) override { return false; }

protected:
    // The field path is taken at the moment of the report, so a fault is named by wherever the
    // check stands then.
    void report(std::string message) override { errors_.push_back({file_, fieldPath(), std::move(message)}); }

private:
    std::string file_;
    ContentErrors& errors_;
};

}  // namespace

// Defined here because the header only forward-declares AnimatorGraph, and the unique_ptr member
// needs the complete type to destroy it.
AnimatorController::AnimatorController() = default;
AnimatorController::~AnimatorController() = default;

void AnimatorController::Parameter::declareFields(Fields<Parameter>& f) {
    f.field("name", &Parameter::name).field("type", &Parameter::type).field("default", &Parameter::defaultValue);
}

void AnimatorController::ClipEvent::declareFields(Fields<ClipEvent>& f) {
    f.field("time", &ClipEvent::time).field("operation", &ClipEvent::operation).field("argument", &ClipEvent::argument);
}

void AnimatorController::BlendClip::declareFields(Fields<BlendClip>& f) {
    f.field("clip", &BlendClip::clip).field("threshold", &BlendClip::threshold);
}

void AnimatorController::State::declareFields(Fields<State>& f) {
    f.field("name", &State::name)
        .field("length", &State::length)
        .field("loop", &State::loop)
        .field("speed", &State::speed)
        .field("events", &State::events)
        .field("speedParameter", &State::speedParameter)
        .field("group", &State::group)
        .field("clip", &State::clip)
        .field("blend", &State::blend)
        .field("blendParameter", &State::blendParameter);
}

void AnimatorController::Condition::declareFields(Fields<Condition>& f) {
    f.field("parameter", &Condition::parameter).field("mode", &Condition::mode).field("threshold", &Condition::threshold);
}

void AnimatorController::Transition::declareFields(Fields<Transition>& f) {
    f.field("from", &Transition::from)
        .field("fromAnyState", &Transition::fromAnyState)
        .field("to", &Transition::to)
        .field("conditions", &Transition::conditions)
        .field("hasExitTime", &Transition::hasExitTime)
        .field("exitTime", &Transition::exitTime)
        .field("duration", &Transition::duration)
        .field("canInterrupt", &Transition::canInterrupt)
        .field("canTransitionToSelf", &Transition::canTransitionToSelf);
}

void AnimatorController::declareFields(Fields<AnimatorController>& f) {
    f.field("parameters", &AnimatorController::parameters)
        .field("defaultState", &AnimatorController::defaultState)
        .field("states", &AnimatorController::states)
        .field("transitions", &AnimatorController::transitions);
}

// Builds afresh at each call and leaves the graph() cache alone, so a definition may be checked,
// changed and checked again. An empty result means no faults.
ContentErrors AnimatorController::check(std::string_view file) const {
    ContentErrors errors;
    CheckContext context{std::string(file), errors};
    check(context);
    return errors;
}

// The graph returned by build is dropped at once; only what it reported to `context` remains.
void AnimatorController::check(ReadContext& context) const { AnimatorGraph::build(*this, context); }

std::string AnimatorController::fileName() const {
    return assetPath().empty() ? std::string("(animator controller built in code)") : "assets/" + assetPath() + ".json";
}

// `resolved_` records that a build was tried, which a null `graph_` alone could not tell. Without
// it, a faulty definition would be rebuilt and its errors logged at every call. Changes made to
// the definition after the first call don't reach the graph.
const AnimatorGraph* AnimatorController::graph() const {
    if (!resolved_) {
        resolved_ = true;
        ContentErrors errors;
        CheckContext context{fileName(), errors};
        graph_ = AnimatorGraph::build(*this, context);
        for (const ContentError& error : errors) log::error(error.text());
    }
    // The controller keeps ownership, so the pointer must not be used after the controller is
    // destroyed.
    return graph_.get();
}

}  // namespace engine
