#pragma once
// ResourceAndCount: so many of one resource kind; the element of every ResourceList.
#include <cstdint>

#include "engine/assets/fields_fwd.h"

namespace game {

struct ResourceType;

struct ResourceAndCount {
    const ResourceType* type = nullptr;
    std::int32_t count = 0;

    bool operator==(const ResourceAndCount&) const = default;

    static void declareFields(engine::Fields<ResourceAndCount>& f);
};

}  // namespace game
