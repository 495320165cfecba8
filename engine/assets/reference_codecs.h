#pragma once
// Codecs for references: to objects and components of the same scene or template
// ({"ref": "localId"}), to assets ({"asset": "kind/id"}) and to templates ({"template": "path"}).
// null, or leaving the field out, keeps the reference empty.
#include <type_traits>

#include "engine/assets/asset.h"
#include "engine/assets/codec.h"
#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

// Ref<GameObject>, Ref<SomeComponent> or Ref<SomeInterface> (an interface a component implements).
// A component reference may name the component's own id, or an object: then the first component
// of the field's type on that object is taken.
template <typename X>
struct Codec<Ref<X>> {
    static_assert(std::is_same_v<X, GameObject> || std::is_polymorphic_v<X>,
                  "Ref fields point at scene objects, components, or interfaces that components implement");
    static constexpr bool kRemaps = true;

    static const ReferenceKind& kind() {
        static const ReferenceKind k{typeid(X), std::is_same_v<X, GameObject>, matches};
        return k;
    }
    static std::string describe() { return "{\"ref\": \"id\"} or null"; }
    static void read(const ValueReader& value, Ref<X>& out, ReadContext& context) {
        const size_t errorsBefore = context.errorCount();
        Object* target = context.reference(value, kind());
        if (context.errorCount() != errorsBefore) return;
        out = Ref<X>(cast(target));
    }
    static void write(const Ref<X>& value, ValueWriter& writer, WriteContext& context) {
        if (Object* target = Object::resolve(value.id())) {
            std::string id = context.referenceId(*target);
            if (!id.empty()) {
                writer.beginRecord();
                writer.key("ref");
                writer.string(id);
                writer.endRecord();
                return;
            }
        }
        writer.null();
    }
    static void copy(const Ref<X>& from, Ref<X>& to, CopyContext& context) {
        Object* original = Object::resolve(from.id());
        Object* mapped = original ? context.remap(original) : nullptr;
        to = mapped == original ? from : Ref<X>(cast(mapped));
    }

private:
    static bool matches(const Component& component) {
        if constexpr (std::is_same_v<X, GameObject>) {
            return false;
        } else if constexpr (std::is_base_of_v<X, Component>) {
            return true;  // every component is one (and the cast below would test a never-null pointer)
        } else {
            return dynamic_cast<const X*>(&component) != nullptr;
        }
    }
    static X* cast(Object* target) {
        if (!target) return nullptr;
        if constexpr (std::is_same_v<X, GameObject>) {
            return static_cast<GameObject*>(target);
        } else {
            return dynamic_cast<X*>(target);
        }
    }
};

// const A*, A an Asset type: assets are shared and never copied, so copies keep the same pointer.
template <typename A>
    requires std::is_base_of_v<Asset, A>
struct Codec<const A*> : PlainCodec<const A*> {
    static const AssetKind& kind() {
        static const AssetKind k{typeid(A), [](const Asset& asset) { return dynamic_cast<const A*>(&asset) != nullptr; }};
        return k;
    }
    static std::string describe() { return "{\"asset\": \"kind/id\"} or null"; }
    static void read(const ValueReader& value, const A*& out, ReadContext& context) {
        const size_t errorsBefore = context.errorCount();
        const Asset* asset = context.asset(value, kind());
        if (context.errorCount() == errorsBefore) out = dynamic_cast<const A*>(asset);
    }
    static void write(const A* value, ValueWriter& writer, WriteContext&) {
        if (!value) {
            writer.null();
            return;
        }
        writer.beginRecord();
        writer.key("asset");
        writer.string(value->assetPath());
        writer.endRecord();
    }
};

template <>
struct Codec<const Template*> : PlainCodec<const Template*> {
    static std::string describe() { return "{\"template\": \"path\"} or null"; }
    static void read(const ValueReader& value, const Template*& out, ReadContext& context) {
        const size_t errorsBefore = context.errorCount();
        const Template* found = context.templateReference(value);
        if (context.errorCount() == errorsBefore) out = found;
    }
    static void write(const Template* value, ValueWriter& writer, WriteContext&) {
        if (!value) {
            writer.null();
            return;
        }
        writer.beginRecord();
        writer.key("template");
        writer.string(value->path());
        writer.endRecord();
    }
};

}  // namespace engine
