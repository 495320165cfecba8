#pragma once
// Children in a row, left to right (see LayoutGroup).
#include "engine/ui/layout_group.h"

namespace engine {

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace engine
