#pragma once
// The keyboard keys the game reads (movement axes, pause, confirm, full screen).
#include <optional>
#include <string_view>

namespace engine {

enum class Key {
    Left, Right, Up, Down,
    W, A, S, D,
    Space, Escape, Return, Tab, Backspace, LeftShift,
    F1, F11,
};

inline constexpr int kKeyCount = static_cast<int>(Key::F11) + 1;

// "Left", "Right", "Up", "Down", "W", "A", "S", "D", "Space", "Escape", "Return", "Tab",
// "Backspace", "LeftShift", "F1", "F11": the names scripts use.
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

}  // namespace engine
