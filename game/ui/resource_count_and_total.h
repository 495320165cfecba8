#pragma once
// ResourceCountAndTotal: a counter's entry when it also shows a total (so many of so many needed).
#include <cstdint>

namespace game {

struct ResourceType;

struct ResourceCountAndTotal {
    const ResourceType* type = nullptr;
    std::int32_t count = 0;
    std::int32_t total = 0;
};

}  // namespace game
