/*
 * Keeps one process-wide table of layer names and searches it to turn names into numbers and
 * masks. Renames write to that same table, so later lookups see them.
 */
#include "engine/core/layers.h"

namespace engine {

std::array<std::string, kLayerCount>& Layers::table() {
    // The game's layers; the numbers are what scenes and masks store, so they stay put.
    static std::array<std::string, kLayerCount> names = [] {
        // Slots not named below (3, 6, 7 and 16 to 31) stay empty strings.
        std::array<std::string, kLayerCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Player";
        n[9] = "Enemy";
        n[10] = "Ground";
        n[11] = "Pickup";
        n[12] = "Trigger";
        n[13] = "Projectile";
        n[14] = "Interactable";
        n[15] = "Obstacle";
        return n;
    }();
    return names;
}

void Layers::setName(int layer, std::string name) {
    if (layer >= 0 && layer < kLayerCount) table()[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& Layers::name(int layer) {
    // Static, so the reference returned for an out-of-range layer stays valid.
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? table()[static_cast<size_t>(layer)] : none;
}

std::optional<int> Layers::fromName(std::string_view name) {
    // Without this, an empty name would match the first unnamed slot, 3 by default.
    if (name.empty()) return std::nullopt;
    const auto& names = table();
    for (int i = 0; i < kLayerCount; ++i) {
        // If two layers share a name, the lower number wins.
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return std::nullopt;
}

uint32_t Layers::mask(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    for (std::string_view n : names) {
        // "Player" and "Enemy" give bits 8 and 9, so 0x300.
        if (auto layer = fromName(n)) bits |= bit(*layer);
    }
    return bits;
}

}  // namespace engine
