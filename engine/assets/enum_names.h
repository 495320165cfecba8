#pragma once
// Enumerations are written in content by name. A type declares its names once, at global scope
// next to the enumeration:
//
//   template <>
//   struct engine::EnumNames<game::Door::Mode> {
//       static constexpr engine::EnumName<game::Door::Mode> names[] = {
//           {game::Door::Mode::Slide, "Slide"}, {game::Door::Mode::Swing, "Swing"}};
//   };
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename E>
struct EnumName {
    E value;
    std::string_view name;
};

template <typename E>
struct EnumNames;  // specialised per enumeration, as above

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

template <NamedEnum E>
constexpr std::span<const EnumName<E>> enumNames() {
    return EnumNames<E>::names;
}

// The declared name of a value; empty when it has none.
template <NamedEnum E>
constexpr std::string_view enumName(E value) {
    for (const auto& entry : enumNames<E>()) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

}  // namespace engine
