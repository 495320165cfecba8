#pragma once
// The one string-to-hash function of animator parameter and state names. Content stores these
// values next to the names (a component's "speedAnimatorKey"), so the function must never change:
// 32-bit FNV-1a over the name's bytes (UTF-8, no terminator), read as a two's-complement int32.
// Game code reaches it as Animator::stringToHash.
#include <cstdint>
#include <string_view>

namespace engine {

constexpr int32_t animatorHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);  // modular since C++20
}

}  // namespace engine
