#pragma once
// Children in a column, top to bottom (see LayoutGroup).
#include "engine/ui/layout_group.h"

namespace engine {

class VerticalLayoutGroup final : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace engine
