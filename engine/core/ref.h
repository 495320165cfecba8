#pragma once
// Ref<T>: a weak, generation-checked handle to a scene object, a component or an interface that a
// component implements. It never owns its target and reads as empty once the target is destroyed.
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        if (U* u = other.get()) reset(u);
    }

    T* get() const { return Object::resolve(id_) ? pointer_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // True when this Ref was set to a target, whether or not the target still lives.
    bool wasSet() const { return id_.index != 0; }
    ObjectId id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    void reset(T* target) {
        if (!target) return;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<const Object*>(target);  // an interface implemented by a component
        }
        if (!object || !object->alive()) return;
        id_ = object->id();
        pointer_ = target;
    }

    ObjectId id_{};
    T* pointer_ = nullptr;
};

}  // namespace engine
