#pragma once
// UIImagination: the imagination meter: the flask and the number collected. The inventory shows
// the imagination collected against the level's most; a most of 0 or less shows an empty flask.
#include <cstdint>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace game {

class UIImaginationContainer;

class UIImagination : public engine::Component {
public:
    // Settings (level data).
    engine::Ref<UIImaginationContainer> container;
    engine::Ref<engine::Text> label;  // rich text

    // State: what the meter shows (for the run report and the tests).
    std::int32_t amount = 0;
    std::int32_t total = 0;

    void setAmount(std::int32_t amount, std::int32_t total);
    // The flask level for amount of total: the fraction mapped onto -1..+1, -1 for a total of 0
    // or less, at most +1.
    static float levelFor(std::int32_t amount, std::int32_t total);

    void start() override;

    static void declareFields(engine::Fields<UIImagination>& f);
};

}  // namespace game
