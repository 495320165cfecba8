#pragma once
// GreyOrigin: the centre of a grey area of drained colour; its object's scale sets the radius.
#include <cstdint>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"

namespace game {

class GreyOrigin : public engine::Component {
public:
    int32_t priority = 0;
    static void declareFields(engine::Fields<GreyOrigin>& f);
};

}  // namespace game
