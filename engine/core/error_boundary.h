#pragma once
// The error boundary around every hook and routine step: an exception stops only the call that
// raised it; it is logged with the object's name and the frame goes on.
#include <exception>
#include <string_view>

namespace engine {

class GameObject;

void logException(std::string_view where, const GameObject* context, std::exception_ptr error);

template <typename F>
void guarded(std::string_view where, const GameObject* context, F&& call) noexcept {
    try {
        call();
    } catch (...) {
        logException(where, context, std::current_exception());
    }
}

}  // namespace engine
