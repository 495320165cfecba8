/*
 * Swaps the materials of one renderer between its own set and a white one. Both setWhite overloads
 * take the same path: rememberMaterials, stopFlash, then show. The saving has to come first,
 * because it relies on white_ still telling what the renderer shows now. The timed overload then
 * starts the flash routine, which ends by calling show(false) unless stopFlash or onDisable gets
 * there before it.
 */
#include "game/foundation/white_flash.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

void WhiteFlash::declareFields(engine::Fields<WhiteFlash>& f) {
    f.field("whiteMaterial", &WhiteFlash::whiteMaterial);
    f.field("meshRenderer", &WhiteFlash::meshRenderer).field("skinnedMeshRenderer", &WhiteFlash::skinnedMeshRenderer);
    // setWhite is overloaded, so the cast picks the timed version.
    f.operation("setWhite", static_cast<void (WhiteFlash::*)(float)>(&WhiteFlash::setWhite));
}

engine::Renderer* WhiteFlash::targetRenderer() {
    if (engine::MeshRenderer* mesh = meshRenderer.get()) return mesh;
    return skinnedMeshRenderer.get();
}

bool WhiteFlash::rememberMaterials() {
    engine::Renderer* renderer = targetRenderer();
    if (!renderer) {
        engine::log::error("No renderer", &gameObject());
        return false;
    }
    if (!white_) originalMaterials = renderer->sharedMaterials();
    return true;
}

void WhiteFlash::show(bool white) {
    engine::Renderer* renderer = targetRenderer();
    if (!renderer) return;
    if (white) {
        // One white entry per saved slot, so three materials become three times white. An empty
        // list still gets one entry.
        const size_t slots = originalMaterials.empty() ? 1 : originalMaterials.size();
        renderer->setSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(slots, whiteMaterial));
    } else {
        renderer->setSharedMaterials(originalMaterials);
    }
    white_ = white;
}

void WhiteFlash::stopFlash() {
    if (flashing_) stopRoutine(flashRoutine_);
    flashRoutine_ = {};
    flashing_ = false;
}

void WhiteFlash::setWhite(bool white) {
    if (!rememberMaterials()) return;
    stopFlash();
    show(white);
}

void WhiteFlash::setWhite(float seconds) {
    if (!gameObject().activeInHierarchy()) return;
    if (!rememberMaterials()) return;
    stopFlash();
    show(true);
    flashing_ = true;
    flashRoutine_ = startRoutine(flash(seconds));
}

engine::Routine WhiteFlash::flash(float seconds) {
    co_await engine::waitSeconds(seconds, false);
    // Cleared first: the routine is ending by itself, and a later stopFlash must not try to stop
    // it.
    flashing_ = false;
    show(false);
}

void WhiteFlash::onDisable() {
    // White set through setWhite(true) is not a flash, so it stays when the object is switched
    // off.
    if (!flashing_) return;
    stopFlash();
    show(false);
}

}  // namespace game
