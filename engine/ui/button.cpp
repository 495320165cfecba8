/*
 * Runs a button's level-data actions and then its listeners; click() tests the button's state
 * before handing over to invoke().
 */
#include "engine/ui/button.h"

#include "engine/core/error_boundary.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void Button::ClickEvent::addListener(std::function<void()> listener) {
    // An empty function is dropped here, so invoke() can call each entry without testing it.
    if (listener) listeners_.push_back(std::make_shared<Listener>(Listener{std::move(listener), false}));
}

void Button::ClickEvent::removeAllListeners() {
    // A running invoke() holds its own copy of the list, so clearing alone wouldn't stop it; it
    // skips the entries marked here.
    for (auto& listener : listeners_) listener->removed = true;
    listeners_.clear();
}

void Button::ClickEvent::invoke(const GameObject* context) {
    actions_.invoke();
    // A snapshot, so listeners may add or remove listeners while it runs.
    const std::vector<std::shared_ptr<Listener>> snapshot = listeners_;
    for (const auto& listener : snapshot) {
        if (listener->removed) continue;
        guarded("onClick", context, [&] { listener->call(); });
    }
}

bool Button::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::effectiveInteractable(gameObject());
}

bool Button::click() {
    if (!isInteractable()) return false;
    onClick_.invoke(&gameObject());
    return true;
}

}  // namespace engine
