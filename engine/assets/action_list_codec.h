#pragma once
// Event lists in level data: a field of type ActionList<>, ActionList<float> or
// ActionList<GameObject*> is written as a list of actions
//   {"target": "localId", "component": "Door", "operation": "open", "argument": 2.5}
// "component" is left out to act on the object itself (built-in operations such as "setActive"),
// or when the target id names a component. "argument" gives a constant; without it the operation
// takes nothing or the value the event passes. Every entry is resolved and checked at load.
#include <memory>
#include <type_traits>

#include "engine/assets/codec.h"
#include "engine/assets/operation.h"
#include "engine/core/action_list.h"

namespace engine {

// The call an action made from level data holds; copies of a hierarchy rebind it to the copy.
template <typename... Args>
struct BoundAction {
    Ref<Object> target;
    const OperationInfo* operation = nullptr;
    std::shared_ptr<const ActionArgument> argument;

    void operator()(Args... args) const {
        Object* object = target.get();
        if (!object) return;
        if (argument) {
            operation->invoke(*object, argument->value());
            return;
        }
        if constexpr (sizeof...(Args) == 1) {
            if (operation->parameter()) {
                operation->invoke(*object, static_cast<const void*>(&args)...);
                return;
            }
        }
        operation->invoke(*object, nullptr);
    }
};

template <typename... Args>
struct EventParameter {
    using Type = void;
};
template <typename A>
struct EventParameter<A> {
    using Type = std::decay_t<A>;
};

template <typename... Args>
struct Codec<ActionList<Args...>> {
    static_assert(sizeof...(Args) <= 1, "level-data event lists pass at most one value");
    using List = ActionList<Args...>;
    using Bound = BoundAction<Args...>;
    static constexpr bool kRemaps = true;

    static const std::type_info* parameter() {
        if constexpr (sizeof...(Args) == 0) {
            return nullptr;
        } else {
            return &typeid(typename EventParameter<Args...>::Type);
        }
    }
    static std::string describe() { return "a list of actions {\"target\": \"id\", \"operation\": \"name\"}"; }

    static void read(const ValueReader& value, List& out, ReadContext& context) {
        if (!value.isList()) {
            codec::expected(context, describe(), value);
            return;
        }
        List list;
        const size_t errorsBefore = context.errorCount();
        for (size_t i = 0; i < value.size(); ++i) {
            ReadContext::Step step(context, i);
            ResolvedAction action;
            if (!context.action(value[i], parameter(), action) || !action.target) continue;
            list.add(action.target, action.label, Bound{Ref<Object>(action.target), action.operation, action.argument});
        }
        if (context.errorCount() == errorsBefore) out = std::move(list);
    }

    static void write(const List& value, ValueWriter& writer, WriteContext& context) {
        writer.beginList();
        for (const auto& action : value.actions()) {
            const Bound* bound = action.call.template target<Bound>();
            Object* target = bound ? bound->target.get() : nullptr;
            std::string id = target ? context.referenceId(*target) : std::string();
            if (id.empty()) continue;  // actions added in code, or whose target is gone, have no level-data form
            writer.beginRecord();
            writer.key("target");
            writer.string(id);
            writer.key("operation");
            writer.string(bound->operation->name());
            if (bound->argument) {
                writer.key("argument");
                bound->argument->write(writer, context);
            }
            writer.endRecord();
        }
        writer.endList();
    }

    static void copy(const List& from, List& to, CopyContext& context) {
        List list;
        for (const auto& action : from.actions()) {
            if (const Bound* bound = action.call.template target<Bound>()) {
                Object* original = bound->target.get();
                if (!original) continue;
                Object* mapped = context.remap(original);
                auto argument = bound->argument ? bound->argument->copied(context) : nullptr;
                list.add(mapped, action.label, Bound{Ref<Object>(mapped), bound->operation, std::move(argument)});
            } else if (!action.target.wasSet()) {
                list.add(action.call);
            } else if (Object* target = action.target.get()) {
                list.add(target, action.label, action.call);  // added in code: its call can't be rebound
            }
        }
        to = std::move(list);
    }
};

}  // namespace engine
