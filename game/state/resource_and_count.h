#pragma once
// ResourceAndCount: so many of one resource kind; the element of every ResourceList.
#include <cstdint>

namespace engine {
template <typename T>
class Fields;
}  // namespace engine

namespace game {

struct ResourceType;

struct ResourceAndCount {
    const ResourceType* type = nullptr;
    std::int32_t count = 0;

    bool operator==(const ResourceAndCount&) const = default;

    static void declareFields(engine::Fields<ResourceAndCount>& f);
};

}  // namespace game
