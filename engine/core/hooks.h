#pragma once
// Which engine hooks a component type overrides, worked out at compile time. Only components
// that override a hook are ever visited for it, so idle components cost nothing per frame.
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookTriggers = 1u << 3,
    kHookCollisions = 1u << 4,
};

// `&T::update` names Component::update unless T or one of its bases between overrides it.
// (Base is a parameter only so that the lookup waits until Component is complete.)
#define KESTREL_OVERRIDES(T, hook) (!std::is_same_v<decltype(&T::hook), decltype(&Base::hook)>)

template <typename T, typename Base = Component>
constexpr uint32_t hookMaskOf() {
    uint32_t mask = 0;
    if (KESTREL_OVERRIDES(T, update)) mask |= kHookUpdate;
    if (KESTREL_OVERRIDES(T, lateUpdate)) mask |= kHookLateUpdate;
    if (KESTREL_OVERRIDES(T, fixedUpdate)) mask |= kHookFixedUpdate;
    if (KESTREL_OVERRIDES(T, onTriggerEnter) || KESTREL_OVERRIDES(T, onTriggerStay) ||
        KESTREL_OVERRIDES(T, onTriggerExit))
        mask |= kHookTriggers;
    if (KESTREL_OVERRIDES(T, onCollisionEnter) || KESTREL_OVERRIDES(T, onCollisionStay) ||
        KESTREL_OVERRIDES(T, onCollisionExit))
        mask |= kHookCollisions;
    return mask;
}

#undef KESTREL_OVERRIDES

}  // namespace engine
