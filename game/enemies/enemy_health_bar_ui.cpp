/*
 * Runs one pooled bar through its loan: setup() binds it to an object and fills in the
 * description, updateFilled() turns `filled` into the size of the fill rectangle, and
 * removeAttachment() frees it for the next borrower. Whoever writes `filled` must call
 * updateFilled() afterwards, as nothing here redraws by itself.
 */
#include "game/enemies/enemy_health_bar_ui.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/math/vector3.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/floating_ui.h"

namespace game {

void EnemyHealthBarUI::declareFields(engine::Fields<EnemyHealthBarUI>& f) {
    f.field("filled", &EnemyHealthBarUI::filled)
        .field("rectTransform", &EnemyHealthBarUI::rectTransform)
        .field("fillRect", &EnemyHealthBarUI::fillRect)
        .field("floatingUI", &EnemyHealthBarUI::floatingUI)
        .field("descriptionObject", &EnemyHealthBarUI::descriptionObject)
        .field("enemyTitleText", &EnemyHealthBarUI::enemyTitleText)
        .field("enemyIconImage", &EnemyHealthBarUI::enemyIconImage);
    f.operation("updateFilled", &EnemyHealthBarUI::updateFilled)
        .operation("removeAttachment", &EnemyHealthBarUI::removeAttachment);
}

// Called by the methods that need these references as well as by awake(), so they do not depend on
// awake() having run.
void EnemyHealthBarUI::resolve() {
    if (!rectTransform) rectTransform = getComponent<engine::RectTransform>();
    if (!floatingUI) floatingUI = getComponent<FloatingUI>();
}

void EnemyHealthBarUI::awake() { resolve(); }

void EnemyHealthBarUI::setup(engine::GameObject* object, float offset, const std::string& enemyTitle,
                             std::shared_ptr<const engine::Sprite> enemyIcon) {
    resolve();
    if (FloatingUI* floating = floatingUI.get()) floating->attach(object, engine::Vector3::up() * offset);
    bool described = !enemyTitle.empty() || enemyIcon;
    if (engine::GameObject* description = descriptionObject.get()) description->setActive(described);
    if (!described) return;
    // When either is given both are written, so an empty title or a null icon replaces what an
    // earlier borrower left.
    if (engine::Text* title = enemyTitleText.get()) title->setText(enemyTitle);
    if (engine::Image* icon = enemyIconImage.get()) icon->setSprite(std::move(enemyIcon));
}

void EnemyHealthBarUI::updateFilled() {
    engine::RectTransform* fill = fillRect.get();
    if (!fill) return;
    float width = fill->parentRect().width;
    engine::Vector2 corner = fill->offsetMax();
    // Moves only the right edge and keeps the top one. In a parent 200 wide, `filled` 0.25 gives
    // -(200 * 0.9 * 0.75) = -135, and 1 gives 0.
    fill->setOffsetMax({-(width * 0.9f * (1.0f - filled)), corner.y});
}

void EnemyHealthBarUI::removeAttachment() {
    resolve();
    if (FloatingUI* floating = floatingUI.get()) floating->detach();
    if (engine::RectTransform* rect = rectTransform.get()) rect->setAnchoredPosition({kParkedPosition, kParkedPosition});
}

bool EnemyHealthBarUI::isAttached() {
    resolve();
    FloatingUI* floating = floatingUI.get();
    return floating && floating->isAttached();
}

}  // namespace game
