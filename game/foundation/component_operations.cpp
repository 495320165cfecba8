/*
 * Passes a component's messages to the engine log and marks or unmarks its object's name, writing
 * the name only when the mark has to change, so repeated calls with true never stack marks.
 */
#include "game/foundation/component_operations.h"

#include <string>

#include "engine/core/log.h"

namespace game {

void log(const engine::Component& component, std::string_view message) {
    engine::log::info(message, &component.gameObject());
}

void showErrorName(engine::Component& component, bool when) {
    engine::GameObject& object = component.gameObject();
    const std::string& name = object.name();
    const bool marked = std::string_view(name).starts_with(kErrorNamePrefix);
    if (when && !marked) {
        object.setName(std::string(kErrorNamePrefix) + name);
    } else if (!when && marked) {
        // One mark goes per call: "!! !! Orc" becomes "!! Orc".
        object.setName(name.substr(kErrorNamePrefix.size()));
    }
}

}  // namespace game
