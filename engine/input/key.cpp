/*
 * Translates between key values and the names scripts use, through one table indexed by the enum's
 * number.
 */
#include "engine/input/key.h"

#include <array>

namespace engine {
namespace {

// Entries stand in the enum's order, so a new key needs its name at the same place.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Left", "Right", "Up", "Down", "W", "A", "S", "D",
    "Space", "Escape", "Return", "Tab", "Backspace", "LeftShift", "F1", "F11",
};

}  // namespace

std::string_view keyName(Key key) {
    int index = static_cast<int>(key);
    return index >= 0 && index < kKeyCount ? kNames[static_cast<size_t>(index)] : std::string_view("?");
}

std::optional<Key> keyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace engine
