#pragma once
// Field declarations. Every component, asset and nested value type that content sets declares
// its fields once, by name and member; loading, checking, writing and copying all go through
// these declarations. Defaults are the member initialisers: a field the file leaves out keeps it.
//
//   struct Door : engine::Component {
//       float speed = 2;
//       engine::Ref<engine::GameObject> panel;
//       engine::Ref<Light> lamp;               // a component (or interface) reference
//       const Sound* creak = nullptr;          // an asset reference
//       std::vector<engine::Vector3> stops;
//       Mode mode = Mode::Slide;               // enums by name: see enum_names.h
//       void open();
//       static void declareFields(engine::Fields<Door>& f) {
//           f.field("speed", &Door::speed).field("panel", &Door::panel).field("lamp", &Door::lamp)
//            .field("creak", &Door::creak).field("stops", &Door::stops).field("mode", &Door::mode);
//           f.operation("open", &Door::open);  // callable from level-data event lists
//       }
//   };
//
// A derived type declares its own declareFields and starts it with f.base<Base>(). Any struct
// with declareFields is a nested value type (a record in content), so game value types such as
// ranges declare themselves the same way. Field kinds: bool, integers, floats, std::string,
// enumerations, the math types (math_codecs.h), std::vector of any kind, nested records,
// Ref<T> (reference_codecs.h), const Asset-type pointers, const Template*, and ActionList<>,
// ActionList<float>, ActionList<GameObject*> (action_list_codec.h). f.required(...) declares a field
// content must set (see Fields::required).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/action_list_codec.h"
#include "engine/assets/asset.h"
#include "engine/assets/codec.h"
#include "engine/assets/math_codecs.h"
#include "engine/assets/operation.h"
#include "engine/assets/reference_codecs.h"

namespace engine {

// One declared field. `owner` always points at an object of the type that declared it.
class FieldInfo {
public:
    virtual ~FieldInfo() = default;
    const std::string& name() const { return name_; }
    // How the value is written, for messages and documentation ("a number", "[x, y, z]").
    virtual std::string kind() const = 0;
    // Holds references that a copy of a hierarchy remaps.
    virtual bool remaps() const = 0;
    // Content must set it (to something other than null): see Fields::required.
    bool required() const { return required_; }

    virtual void read(void* owner, const ValueReader& value, ReadContext& context) const = 0;
    // Reads into a scratch value: validates without touching any object.
    virtual void check(const ValueReader& value, ReadContext& context) const = 0;
    virtual void write(const void* owner, ValueWriter& writer, WriteContext& context) const = 0;
    virtual void copy(const void* from, void* to, CopyContext& context) const = 0;

protected:
    explicit FieldInfo(std::string name, bool required = false) : name_(std::move(name)), required_(required) {}

private:
    std::string name_;
    bool required_;
};

// The fields and operations one type declared, in declaration order.
class FieldList {
public:
    const FieldInfo* find(std::string_view name) const;
    const OperationInfo* findOperation(std::string_view name) const;
    const std::vector<std::shared_ptr<const FieldInfo>>& fields() const { return fields_; }
    const std::vector<std::shared_ptr<const OperationInfo>>& operations() const { return operations_; }
    // The fields content must set, in declaration order.
    const std::vector<const FieldInfo*>& requiredFields() const { return required_; }
    // "speed, panel, lamp": for messages that list what a designer may write.
    std::string fieldNames() const;
    std::string operationNames() const;

    void add(std::shared_ptr<const FieldInfo> field);
    void addOperation(std::shared_ptr<const OperationInfo> operation);

private:
    std::vector<std::shared_ptr<const FieldInfo>> fields_;
    std::vector<std::shared_ptr<const OperationInfo>> operations_;
    std::vector<const FieldInfo*> required_;
    std::map<std::string, size_t, std::less<>> index_;
};

template <typename T>
class Fields;

template <typename T>
concept DeclaresFields = requires(Fields<T>& f) { T::declareFields(f); };

// The declarations of T, gathered once.
template <typename T>
const FieldList& declaredFields();

// A test a field's value must pass beyond its kind (a mesh name that names a mesh); it reports
// what is wrong to the context.
template <typename V>
using FieldCheck = void (*)(const V& value, ReadContext& context);

template <typename T, typename V>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, V T::*member, FieldCheck<V> test = nullptr, bool required = false)
        : FieldInfo(std::move(name), required), member_(member), test_(test) {}
    std::string kind() const override { return Codec<V>::describe(); }
    bool remaps() const override { return Codec<V>::kRemaps; }
    void read(void* owner, const ValueReader& value, ReadContext& context) const override {
        readInto(static_cast<T*>(owner)->*member_, value, context);
    }
    void check(const ValueReader& value, ReadContext& context) const override {
        V scratch{};
        readInto(scratch, value, context);
    }
    void write(const void* owner, ValueWriter& writer, WriteContext& context) const override {
        Codec<V>::write(static_cast<const T*>(owner)->*member_, writer, context);
    }
    void copy(const void* from, void* to, CopyContext& context) const override {
        Codec<V>::copy(static_cast<const T*>(from)->*member_, static_cast<T*>(to)->*member_, context);
    }

private:
    void readInto(V& out, const ValueReader& value, ReadContext& context) const {
        const size_t errorsBefore = context.errorCount();
        Codec<V>::read(value, out, context);
        if (test_ && context.errorCount() == errorsBefore) test_(out, context);
    }

    V T::*member_;
    FieldCheck<V> test_;
};

// A field of base B seen from derived T: the owner pointer is converted on the way.
template <typename T, typename B>
class InheritedField final : public FieldInfo {
public:
    explicit InheritedField(std::shared_ptr<const FieldInfo> field)
        : FieldInfo(field->name(), field->required()), field_(std::move(field)) {}
    std::string kind() const override { return field_->kind(); }
    bool remaps() const override { return field_->remaps(); }
    void read(void* owner, const ValueReader& value, ReadContext& context) const override {
        field_->read(up(owner), value, context);
    }
    void check(const ValueReader& value, ReadContext& context) const override { field_->check(value, context); }
    void write(const void* owner, ValueWriter& writer, WriteContext& context) const override {
        field_->write(up(const_cast<void*>(owner)), writer, context);
    }
    void copy(const void* from, void* to, CopyContext& context) const override {
        field_->copy(up(const_cast<void*>(from)), up(to), context);
    }

private:
    static B* up(void* owner) { return static_cast<B*>(static_cast<T*>(owner)); }
    std::shared_ptr<const FieldInfo> field_;
};

template <typename T>
class Fields {
public:
    explicit Fields(FieldList& list) : list_(list) {}

    // Declares the data member `member` under `name` (lowerCamelCase, as the member is named).
    template <typename V, typename C>
    Fields& field(std::string_view name, V C::*member) {
        static_assert(!std::is_function_v<V>, "field() takes a data member; member functions go to operation()");
        static_assert(std::is_base_of_v<C, T>, "the member must belong to this type or one of its bases");
        static_assert(HasCodec<V>, "this member's type has no codec: use a supported kind, give the struct a "
                                   "declareFields, or specialise engine::Codec");
        list_.add(std::make_shared<MemberField<T, V>>(std::string(name), static_cast<V T::*>(member)));
        return *this;
    }
    // Declares a field whose value must also pass `test`.
    template <typename V, typename C>
    Fields& field(std::string_view name, V C::*member, FieldCheck<std::type_identity_t<V>> test) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to this type or one of its bases");
        list_.add(std::make_shared<MemberField<T, V>>(std::string(name), static_cast<V T::*>(member), test));
        return *this;
    }
    // Declares a field that content must set, to something other than null: one the type cannot
    // work without (a track it always plays). Leaving it out is a content error that the check
    // and the scene load report, where the game would only find it in play.
    template <typename V, typename C>
    Fields& required(std::string_view name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to this type or one of its bases");
        static_assert(HasCodec<V>, "this member's type has no codec");
        list_.add(std::make_shared<MemberField<T, V>>(std::string(name), static_cast<V T::*>(member), nullptr, true));
        return *this;
    }

    // Declares a member function taking nothing or one argument as an operation for event lists.
    template <typename C, typename R, typename... P>
    Fields& operation(std::string_view name, R (C::*method)(P...)) {
        addOperation<C>(name, method, static_cast<Parameter<P...>*>(nullptr));
        return *this;
    }
    template <typename C, typename R, typename... P>
    Fields& operation(std::string_view name, R (C::*method)(P...) const) {
        addOperation<C>(name, method, static_cast<Parameter<P...>*>(nullptr));
        return *this;
    }

    // Includes the fields and operations that base class B declared.
    template <typename B>
    Fields& base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "base<B>() takes a base class of this type");
        const FieldList& inherited = declaredFields<B>();
        for (const auto& field : inherited.fields()) list_.add(std::make_shared<InheritedField<T, B>>(field));
        for (const auto& operation : inherited.operations()) list_.addOperation(operation);
        return *this;
    }

private:
    template <typename... P>
    struct ParameterOf {
        static_assert(sizeof...(P) <= 1, "operations take nothing or one argument");
        using Type = void;
    };
    template <typename P>
    struct ParameterOf<P> {
        using Type = std::remove_cvref_t<P>;
    };
    template <typename... P>
    using Parameter = typename ParameterOf<P...>::Type;

    template <typename C, typename Method, typename P>
    void addOperation(std::string_view name, Method method, P*) {
        static_assert(std::is_base_of_v<C, T>, "the operation must belong to this type or one of its bases");
        list_.addOperation(std::make_shared<MemberOperation<C, Method, P>>(std::string(name), method));
    }

    FieldList& list_;
};

template <typename T>
const FieldList& declaredFields() {
    static const FieldList list = [] {
        FieldList fields;
        Fields<T> declare(fields);
        if constexpr (DeclaresFields<T>) {
            T::declareFields(declare);
        } else {
            static_assert(!requires { &T::declareFields; },
                          "this type inherits declareFields from its base: give it its own "
                          "`static void declareFields(engine::Fields<T>& f)` that starts with f.base<Base>()");
        }
        return fields;
    }();
    return list;
}

// Nested value types: any struct (not a component or asset) that declares fields is a record,
// {"from": 1, "to": 2}; fields it leaves out keep their defaults.
template <typename V>
    requires(DeclaresFields<V> && !std::is_base_of_v<Object, V> && !std::is_base_of_v<Asset, V>)
struct Codec<V> {
    static constexpr bool kRemaps = true;  // decided per field at run time

    static std::string describe() { return "a record {" + declaredFields<V>().fieldNames() + "}"; }
    static void read(const ValueReader& value, V& out, ReadContext& context) {
        if (!value.isRecord()) {
            codec::expected(context, describe(), value);
            return;
        }
        const FieldList& fields = declaredFields<V>();
        V read = out;
        const size_t errorsBefore = context.errorCount();
        for (size_t i = 0; i < value.size(); ++i) {
            std::string_view name = value.memberName(i);
            ReadContext::Step step(context, name);
            if (const FieldInfo* field = fields.find(name)) {
                field->read(&read, value.memberValue(i), context);
            } else {
                context.error("unknown field; known fields: " + fields.fieldNames());
            }
        }
        if (context.errorCount() == errorsBefore) out = std::move(read);
    }
    static void write(const V& value, ValueWriter& writer, WriteContext& context) {
        writer.beginRecord();
        for (const auto& field : declaredFields<V>().fields()) {
            writer.key(field->name());
            field->write(&value, writer, context);
        }
        writer.endRecord();
    }
    static void copy(const V& from, V& to, CopyContext& context) {
        to = from;
        for (const auto& field : declaredFields<V>().fields()) {
            if (field->remaps()) field->copy(&from, &to, context);
        }
    }
};

}  // namespace engine
