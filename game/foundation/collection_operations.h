#pragma once
// Helpers for arrays and lists: random picks, the game's shuffle, swaps, searches, and dropping
// entries whose scene object went away. Every draw goes through engine::sharedRandom().
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/random.h"

namespace game {

namespace detail {
// Level data lists may be empty by mistake; say so instead of reading past the end.
void warnEmptyRandomPick();

template <typename T> struct IsRef : std::false_type {};
template <typename T> struct IsRef<engine::Ref<T>> : std::true_type {};
template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};

// Empty slots: null pointers, empty Refs (also Refs whose target is gone) and empty optionals.
template <typename T>
bool isEmptySlot(const T& item) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return item == nullptr;
    } else if constexpr (IsRef<T>::value) {
        return !item;
    } else if constexpr (IsOptional<T>::value) {
        return !item.has_value();
    } else {
        return false;
    }
}

// The scene object a live Ref target belongs to (the target itself for objects), or nullptr.
template <typename T>
const engine::GameObject* sceneObjectOf(const T* target) {
    if constexpr (std::is_base_of_v<engine::GameObject, T>) {
        return target;
    } else if constexpr (std::is_base_of_v<engine::Component, T>) {
        return &target->gameObject();
    } else {  // an interface a component implements, or a plain Object
        if (auto* component = dynamic_cast<const engine::Component*>(target)) return &component->gameObject();
        return dynamic_cast<const engine::GameObject*>(target);
    }
}
}  // namespace detail

// An element at a uniformly random index. An empty collection answers a value-initialised
// element (nullptr, an empty Ref, 0) and logs a warning.
template <std::ranges::random_access_range R>
    requires std::ranges::sized_range<R>
std::ranges::range_value_t<R> random(const R& items) {
    const auto count = static_cast<int>(std::ranges::size(items));
    if (count == 0) {
        detail::warnEmptyRandomPick();
        return {};
    }
    return std::ranges::begin(items)[engine::sharedRandom().range(0, count)];
}

// Picks an element at a uniformly random index; with `remove` it is taken out of the list
// (the others keep their order). An empty list answers a value-initialised element and logs a warning.
template <typename T, typename A>
T random(std::vector<T, A>& list, bool remove) {
    if (list.empty()) {
        detail::warnEmptyRandomPick();
        return T{};
    }
    const auto index = static_cast<size_t>(engine::sharedRandom().range(0, static_cast<int>(list.size())));
    if (!remove) return list[index];
    T picked = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return picked;
}

// The game's shuffle: for each index i in turn, swaps element i with the element at a uniformly
// random index of the WHOLE array. (Not every order is equally likely, unlike Fisher-Yates; the
// game's random sequences are built on this exact order of draws.)
template <std::ranges::random_access_range R>
    requires std::ranges::sized_range<R>
void randomizeOrder(R&& items) {
    const auto count = static_cast<int>(std::ranges::size(items));
    auto first = std::ranges::begin(items);
    for (int i = 0; i < count; ++i) {
        const int other = engine::sharedRandom().range(0, count);
        std::ranges::iter_swap(first + i, first + other);
    }
}

// Exchanges two elements. An index outside the array changes nothing and answers false.
template <std::ranges::random_access_range R>
    requires std::ranges::sized_range<R>
bool swapPosition(R&& items, size_t i1, size_t i2) {
    const auto count = static_cast<size_t>(std::ranges::size(items));
    if (i1 >= count || i2 >= count) return false;
    auto first = std::ranges::begin(items);
    std::ranges::iter_swap(first + static_cast<std::ptrdiff_t>(i1), first + static_cast<std::ptrdiff_t>(i2));
    return true;
}

// True when some element equals value. Empty slots never match, not even an empty value.
template <std::ranges::input_range R, typename V>
bool contains(const R& items, const V& value) {
    for (const auto& item : items) {
        if (!detail::isEmptySlot(item) && item == value) return true;
    }
    return false;
}

// Removes, in place and keeping the order of the rest, every entry that is gone or whose scene
// object is not active in the hierarchy (for components: the component is gone, its object is
// gone, or its object is inactive).
template <typename T>
void removeDeadObjects(std::vector<engine::Ref<T>>& list) {
    std::erase_if(list, [](const engine::Ref<T>& entry) {
        const T* target = entry.get();
        if (!target) return true;
        const engine::GameObject* object = detail::sceneObjectOf(target);
        return !object || !object->activeInHierarchy();
    });
}

}  // namespace game
