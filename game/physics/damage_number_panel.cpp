/*
 * Holds the one shared panel as a reference that reads as none once the panel is gone.
 */
#include "game/physics/damage_number_panel.h"

namespace game {

// A static inside the function is built on first use, so callers don't depend on initialisation
// order between source files.
engine::Ref<DamageNumberPanel>& DamageNumberPanel::sharedRef() {
    static engine::Ref<DamageNumberPanel> panel;
    return panel;
}

DamageNumberPanel* DamageNumberPanel::shared() { return sharedRef().get(); }

void DamageNumberPanel::setShared(DamageNumberPanel* panel) { sharedRef() = engine::Ref<DamageNumberPanel>(panel); }

}  // namespace game
