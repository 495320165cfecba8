#pragma once
// A setting that must point somewhere. A missing one is a level-data fault: the operation that
// needs it stops with an error naming the setting, which the engine's error boundary logs with the
// object, and the frame goes on.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/ref.h"

namespace game {

class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(std::string_view setting) : std::runtime_error("'" + std::string(setting) + "' is not set") {}
};

template <typename T>
T& requireReference(const engine::Ref<T>& reference, std::string_view setting) {
    T* target = reference.get();
    if (!target) throw MissingReference(setting);
    return *target;
}

}  // namespace game
