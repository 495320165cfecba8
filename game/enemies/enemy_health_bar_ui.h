#pragma once
// EnemyHealthBarUI: one health bar on the interface canvas, lent by the shared bar pool
// (HealthBarsPanelUI) to whoever shows a health over a scene object. Its FloatingUI keeps it over
// that object; the fill rectangle (a child of the bar's background) shrinks from the right as
// `filled` drops, down to a tenth of the width for an empty bar.
#include <memory>
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class FloatingUI;

class EnemyHealthBarUI : public engine::Component {
public:
    // Where a bar that is lent to nobody waits on the canvas.
    static constexpr float kParkedPosition = -1000.0f;

    // Settings (level data).
    float filled = 1;                                   // 0..1
    engine::Ref<engine::RectTransform> rectTransform;  // the one on this object when not set
    engine::Ref<engine::RectTransform> fillRect;
    engine::Ref<FloatingUI> floatingUI;  // the one on this object when not set
    engine::Ref<engine::GameObject> descriptionObject;
    engine::Ref<engine::Text> enemyTitleText;
    engine::Ref<engine::Image> enemyIconImage;

    // Floats the bar `offset` units above `object`; shows the title and icon when either is given.
    void setup(engine::GameObject* object, float offset, const std::string& enemyTitle,
               std::shared_ptr<const engine::Sprite> enemyIcon);
    void updateFilled();
    // Lets go of the followed object and parks the bar off the canvas.
    void removeAttachment();
    bool isAttached();

    void awake() override;

    static void declareFields(engine::Fields<EnemyHealthBarUI>& f);

private:
    void resolve();
};

}  // namespace game
