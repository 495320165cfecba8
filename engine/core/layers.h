#pragma once
// The 32 object layers. Physics masks and camera culling use one bit per layer; content names
// layers ("Enemy", "Player") and the table turns names into numbers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kLayerCount = 32;

class Layers {
public:
    // Names of the built-in layers; content may name the rest.
    static void setName(int layer, std::string name);
    static const std::string& name(int layer);
    static std::optional<int> fromName(std::string_view name);
    // A mask of the named layers; unknown names are left out.
    static uint32_t mask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t bit(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }
    static constexpr uint32_t kAll = 0xFFFFFFFFu;

private:
    static std::array<std::string, kLayerCount>& table();
};

}  // namespace engine
