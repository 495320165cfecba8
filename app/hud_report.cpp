/*
 * Reads the game canvas's widgets into the report's JSON object, taking the values the widgets
 * show and not the inventory behind them. Each widget may be absent, and its fields then get a
 * fallback, so once a canvas is found the section has the same keys.
 */
#include "app/hud_report.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/foundation/animation_behaviour_extensions.h"
#include "game/foundation/image_colour_animation.h"
#include "game/foundation/ui_alpha_animation.h"
#include "game/state/resource_type.h"
#include "game/ui/energy_bar_ui.h"
#include "game/ui/game_canvas.h"
#include "game/ui/ui_health_bar.h"
#include "game/ui/ui_health_bar_heart.h"
#include "game/ui/ui_imagination.h"
#include "game/ui/ui_imagination_container.h"
#include "game/ui/ui_item_count.h"
#include "game/ui/ui_items_panel.h"
#include "game/ui/ui_pickup_animation.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// Empty slots in the bar's list are skipped, so hearts counts real widgets. Without a bar the
// result is 0, 0 and false.
void addHearts(Json& hud, const game::UIHealthBar* bar) {
    int hearts = 0, full = 0;
    if (bar) {
        for (const auto& heart : bar->hearts) {
            if (!heart) continue;
            ++hearts;
            full += heart->isFilled() ? 1 : 0;
        }
    }
    hud["hearts"] = hearts;
    hud["fullHearts"] = full;
    const game::ImageColourAnimation* warning = bar ? bar->lowHealthAnimation.get() : nullptr;
    hud["lowHealthWarning"] = warning && warning->gameObject().activeInHierarchy();
}

Json counters(const game::UIItemsPanel* panel) {
    // Starts as an object so that a missing panel, or one with no visible counter, gives {} and
    // not null.
    Json shown = Json::object();
    if (!panel) return shown;
    // In the panel's order; a counter's kind is the one the panel's map gives it.
    for (const auto& counter : panel->counters) {
        if (!counter || !counter->gameObject().activeInHierarchy()) continue;
        // The map goes from kind to counter, so it is searched backwards for this counter. If gem
        // maps to a counter showing 12, the result is "gem": 12; a counter the map does not hold
        // is left out.
        for (const auto& [type, shownBy] : panel->resourcePanelsDictionary) {
            if (shownBy == counter.get() && type) shown[type->id] = counter->currentCount;
        }
    }
    return shown;
}

}  // namespace

Json hudSection(const engine::Scene& scene) {
    Json hud;
    const game::GameCanvas* canvas = game::GameCanvas::in(scene);
    hud["found"] = canvas != nullptr;
    if (!canvas) return hud;
    addHearts(hud, canvas->healthBar.get());
    const game::UIItemsPanel* panel = canvas->itemsPanel.get();
    hud["counters"] = counters(panel);
    // ordered_json keeps its members in a vector, so adding a key to hud can move the others. All
    // writes through this reference must come before hud["energy"] is added below.
    Json& imagination = hud["imagination"];
    const game::UIImagination* meter = canvas->imaginationCollector.get();
    imagination["shown"] = meter ? meter->amount : 0;
    imagination["total"] = meter ? meter->total : 0;
    const game::UIImaginationContainer* flask = meter ? meter->container.get() : nullptr;
    // -1 stands in when there is no meter or no container.
    imagination["level"] = flask ? flask->middleWaveHeight : -1.0f;
    Json& energy = hud["energy"];
    const game::EnergyBarUI* bar = canvas->energyBar.get();
    energy["filled"] = bar ? bar->shownFilled : 0.0f;
    energy["value"] = bar ? bar->shownValue : 0;
    const game::UIAlphaAnimation* pause = canvas->pauseButtonFade.get();
    hud["pauseButton"] = pause && game::isObjectActive(*pause);
    const game::UIPickupAnimation* flights = panel ? panel->pickupAnimation.get() : nullptr;
    hud["flightsUnderWay"] = flights ? flights->flightsUnderWay() : 0;
    return hud;
}

}  // namespace app
