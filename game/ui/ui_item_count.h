#pragma once
// UIItemCount: one resource counter of the item panel: the kind's icon, the count in the kind's
// colour and, where the counter has one, a total (red while the count is above it). A count of 0
// hides the counter. A change of count counts up or down to the new value, at most 50 steps in
// 0.4 s of game time; a new icon, or a hidden counter, jumps to it.
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class UIItemCount : public engine::Component {
public:
    static constexpr int kMaxSteps = 50;
    static constexpr float kCountDuration = 0.4f;  // seconds of game time for a whole count

    // Settings (level data).
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> countLabel2;  // rich text; optional
    engine::Ref<engine::Text> totalLabel;   // optional

    // State.
    bool isCounting = false;
    bool countIncreasing = false;
    int currentCount = 0;
    int targetCount = 0;
    int stepAmount = 1;
    float waitTime = 0;
    engine::Color currentTextColour = engine::Color::white();
    int total = 0;  // what the total label shows

    void setData(std::shared_ptr<const engine::Sprite> icon, int count, const engine::Color& textColour);
    void setData(std::shared_ptr<const engine::Sprite> icon, int count, int total, const engine::Color& textColour);
    void updateData(int count, int total, const engine::Color& textColour, bool animated);

    // "<color=#RRGGBB>count</color>" in the colour's six upper-case hex digits (truncated).
    static std::string countText(int count, const engine::Color& colour);

    static void declareFields(engine::Fields<UIItemCount>& f);

private:
    engine::Routine countRoutine();
    void updateLabel();
    bool countRunning() const;

    std::optional<engine::RoutineHandle> counting_;
};

}  // namespace game
