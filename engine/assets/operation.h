#pragma once
// Operations: member functions a type offers to level-data event lists ("when the lever is
// pulled, call open on the door"). Declared next to the fields (Fields::operation); each takes
// nothing or one argument, which the event passes or the level data gives as a constant.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/assets/codec.h"
#include "engine/core/object.h"

namespace engine {

// A constant argument written in the level data, kept with the action that passes it.
class ActionArgument {
public:
    virtual ~ActionArgument() = default;
    virtual const void* value() const = 0;  // points at the parameter's type
    virtual void write(ValueWriter& writer, WriteContext& context) const = 0;
    virtual std::shared_ptr<const ActionArgument> copied(CopyContext& context) const = 0;
};

template <typename P>
class ActionArgumentOf final : public ActionArgument {
public:
    P argument{};
    const void* value() const override { return &argument; }
    void write(ValueWriter& writer, WriteContext& context) const override { Codec<P>::write(argument, writer, context); }
    std::shared_ptr<const ActionArgument> copied(CopyContext& context) const override {
        auto copy = std::make_shared<ActionArgumentOf<P>>();
        Codec<P>::copy(argument, copy->argument, context);
        return copy;
    }
};

class OperationInfo {
public:
    virtual ~OperationInfo() = default;
    const std::string& name() const { return name_; }
    // The parameter's type without const and &; nullptr when the operation takes nothing.
    const std::type_info* parameter() const { return parameter_; }
    // How the parameter is written ("a number"), for messages.
    const std::string& parameterKind() const { return parameterKind_; }

    // Calls the operation on `target`; `argument` points at a value of the parameter type (ignored when there is none).
    virtual void invoke(Object& target, const void* argument) const = 0;
    // Reads a constant argument from the level data; nullptr after an error.
    virtual std::shared_ptr<const ActionArgument> readArgument(const ValueReader& value, ReadContext& context) const = 0;

protected:
    OperationInfo(std::string name, const std::type_info* parameter, std::string parameterKind)
        : name_(std::move(name)), parameter_(parameter), parameterKind_(std::move(parameterKind)) {}

private:
    std::string name_;
    const std::type_info* parameter_;
    std::string parameterKind_;
};

// The operation `method` of class C; P is its parameter type (decayed), or void.
template <typename C, typename Method, typename P>
class MemberOperation final : public OperationInfo {
public:
    MemberOperation(std::string name, Method method) : OperationInfo(std::move(name), parameterType(), kind()), method_(method) {}

    void invoke(Object& target, const void* argument) const override {
        C& self = owner(target);
        if constexpr (std::is_void_v<P>) {
            (void)argument;
            (self.*method_)();
        } else {
            (self.*method_)(*static_cast<const P*>(argument));
        }
    }

    std::shared_ptr<const ActionArgument> readArgument(const ValueReader& value, ReadContext& context) const override {
        if constexpr (std::is_void_v<P>) {
            (void)value;
            context.error("\"" + name() + "\" takes no argument");
            return nullptr;
        } else if constexpr (HasCodec<P>) {
            auto argument = std::make_shared<ActionArgumentOf<P>>();
            const size_t errorsBefore = context.errorCount();
            Codec<P>::read(value, argument->argument, context);
            return context.errorCount() == errorsBefore ? argument : nullptr;
        } else {
            (void)value;
            context.error("the argument of \"" + name() + "\" can't be written in level data; the event passes it");
            return nullptr;
        }
    }

private:
    static const std::type_info* parameterType() {
        if constexpr (std::is_void_v<P>) {
            return nullptr;
        } else {
            return &typeid(P);
        }
    }
    static std::string kind() {
        if constexpr (std::is_void_v<P>) {
            return "";
        } else if constexpr (HasCodec<P>) {
            return Codec<P>::describe();
        } else if constexpr (std::is_pointer_v<P>) {
            return "an object";
        } else {
            return "a value";
        }
    }
    static C& owner(Object& target) {
        if constexpr (std::is_base_of_v<Object, C>) {
            return static_cast<C&>(target);
        } else {
            return dynamic_cast<C&>(target);  // an interface the component implements
        }
    }

    Method method_;
};

}  // namespace engine
