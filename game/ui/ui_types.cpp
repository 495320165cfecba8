/*
 * Ties the classes of the heads-up display to the type names under which a registry knows them, in
 * one function that takes the registry from its caller and keeps no state of its own.
 */
#include "game/ui/ui_types.h"

#include "engine/assets/type_registry.h"
#include "game/ui/big_ui_health_bar.h"
#include "game/ui/energy_bar_ui.h"
#include "game/ui/floating_ui.h"
#include "game/ui/game_canvas.h"
#include "game/ui/health_bar_ui.h"
#include "game/ui/super_power_charge_bar.h"
#include "game/ui/ui_health_bar.h"
#include "game/ui/ui_health_bar_heart.h"
#include "game/ui/ui_imagination.h"
#include "game/ui/ui_imagination_container.h"
#include "game/ui/ui_item_count.h"
#include "game/ui/ui_items_panel.h"
#include "game/ui/ui_pickup_animation.h"

namespace game {

// The string is independent of the class: renaming a class leaves its registered name as it was,
// while changing the string changes the name content has to use. A new component needs both its
// header included above and a line here.
void registerUiTypes(engine::TypeRegistry& types) {
    types.registerComponent<FloatingUI>("FloatingUI");
    types.registerComponent<GameCanvas>("GameCanvas");
    types.registerComponent<UIHealthBar>("UIHealthBar");
    types.registerComponent<UIHealthBarHeart>("UIHealthBarHeart");
    types.registerComponent<BigUIHealthBar>("BigUIHealthBar");
    types.registerComponent<HealthBarUI>("HealthBarUI");
    types.registerComponent<EnergyBarUI>("EnergyBarUI");
    types.registerComponent<SuperPowerChargeBar>("SuperPowerChargeBar");
    types.registerComponent<UIItemsPanel>("UIItemsPanel");
    types.registerComponent<UIItemCount>("UIItemCount");
    types.registerComponent<UIPickupAnimation>("UIPickupAnimation");
    types.registerComponent<UIImagination>("UIImagination");
    types.registerComponent<UIImaginationContainer>("UIImaginationContainer");
}

}  // namespace game
