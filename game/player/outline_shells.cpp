/*
 * Keeps a list that pairs each outlined renderer with its shell object and brings it up to date
 * once per frame. The late update drops dead pairs, walks the effect's active targets, makes
 * missing shells, refits the existing ones, and finally switches each shell on or off by whether
 * this pass asked for it. Disabling the component hides the shells but keeps them for reuse.
 */
#include "game/player/outline_shells.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/foundation/outline_effect.h"

namespace game {

namespace {

constexpr float kCullFront = 1;  // the "_Cull" value that culls front faces
// Lower limit for a mesh's half-size, so a flat mesh with an extent of 0 does not cause a division
// by zero.
constexpr float kThinnest = 1e-4f;

}  // namespace

void OutlineShells::declareFields(engine::Fields<OutlineShells>& f) {
    f.field("outline", &OutlineShells::outline).field("color", &OutlineShells::color).field("thickness", &OutlineShells::thickness);
}

OutlineEffect* OutlineShells::effect() {
    if (OutlineEffect* set = outline.get()) return set;
    return gameObject().getComponent<OutlineEffect>();
}

// One material is created at first use and shared by all shells, so setting the colour here also
// recolours shells made earlier.
const std::shared_ptr<engine::Material>& OutlineShells::material() {
    if (!material_) {
        material_ = std::make_shared<engine::Material>("Unlit/Color");
        material_->setName("Outline Shell");
        material_->setFloat("_Cull", kCullFront);
    }
    material_->setColor(color);
    return material_;
}

engine::GameObject* OutlineShells::shellOf(const engine::Renderer& renderer) const {
    for (const Shell& shell : shells_) {
        if (shell.wrapped.get() == &renderer) return shell.object.get();
    }
    return nullptr;
}

engine::GameObject* OutlineShells::shellObject(engine::Renderer& renderer) {
    // As a child of the wrapped renderer the shell inherits its position, rotation and scale, so
    // fit() only has to add the enlargement.
    engine::GameObject* shell = gameObject().scene().createObject(kShellName, &renderer.transform());
    shell->setLayer(renderer.gameObject().layer());
    return shell;
}

engine::GameObject* OutlineShells::makeShell(engine::MeshRenderer& renderer) {
    const auto* filter = renderer.gameObject().getComponent<engine::MeshFilter>();
    // Without a mesh nothing is recorded, so the next frame tries again and picks up a mesh
    // assigned later.
    if (!filter || !filter->sharedMeshPointer()) return nullptr;
    engine::GameObject* shell = shellObject(renderer);
    shell->addComponent<engine::MeshFilter>()->setSharedMesh(filter->sharedMeshPointer());
    auto* drawn = shell->addComponent<engine::MeshRenderer>();
    drawn->setSharedMaterial(material());
    // The rim must not darken the scene with a shadow of its own.
    drawn->setShadowCastingMode(engine::Renderer::ShadowCasting::Off);
    drawn->setReceiveShadows(false);
    shells_.push_back({engine::Ref<engine::Renderer>(&renderer), engine::Ref<engine::GameObject>(shell)});
    return shell;
}

engine::GameObject* OutlineShells::makeShell(engine::SkinnedMeshRenderer& renderer) {
    if (!renderer.sharedMeshPointer()) return nullptr;
    engine::GameObject* shell = shellObject(renderer);
    auto* drawn = shell->addComponent<engine::SkinnedMeshRenderer>();
    drawn->setSharedMesh(renderer.sharedMeshPointer());
    // The shell takes the same skeleton as the figure it wraps, which the shared mesh needs in
    // order to deform alike.
    drawn->setSkeleton(renderer.skeleton());
    drawn->setSharedMaterial(material());
    drawn->setShadowCastingMode(engine::Renderer::ShadowCasting::Off);
    drawn->setReceiveShadows(false);
    shells_.push_back({engine::Ref<engine::Renderer>(&renderer), engine::Ref<engine::GameObject>(shell)});
    return shell;
}

void OutlineShells::fit(engine::GameObject& shell, const engine::Renderer& renderer) const {
    // Scaled about the wrapped mesh's centre so that it stands out by `thickness` on every side,
    // however the mesh is scaled.
    const engine::Bounds bounds = renderer.localBounds();
    // World scale is needed because the thickness is in world units while the shell's own scale is
    // relative to its parent.
    const engine::Vector3 scale = renderer.transform().lossyScale();
    auto factor = [this](float extent, float axisScale) {
        // Extents are half-sizes, and the absolute value handles mirrored axes. With extent 0.5,
        // scale 2 and thickness 0.06 the size is 1 and the factor 1.06, so the surface moves out
        // by 0.06.
        const float size = std::max(std::abs(extent * axisScale), kThinnest);
        return 1.0f + thickness / size;
    };
    const engine::Vector3 k{factor(bounds.extents.x, scale.x), factor(bounds.extents.y, scale.y),
                            factor(bounds.extents.z, scale.z)};
    shell.transform().setLocalScale(k);
    // Scaling happens about the local origin, which would shift an off-centre mesh. With a centre
    // at 2 and a factor of 1.1 the centre lands on 2.2, and the offset of -0.2 brings it back to
    // 2.
    shell.transform().setLocalPosition({bounds.center.x * (1 - k.x), bounds.center.y * (1 - k.y), bounds.center.z * (1 - k.z)});
}

template <typename R>
void OutlineShells::showShells(engine::GameObject& target, std::vector<engine::GameObject*>& shown) {
    for (R* renderer : target.getComponentsInChildren<R>()) {
        // Shells are children of the meshes they wrap, so this search finds them as well; without
        // the name check each shell would get a shell of its own.
        if (renderer->gameObject().name() == kShellName || !OutlineEffect::outlines(*renderer)) continue;
        engine::GameObject* shell = shellOf(*renderer);
        if (!shell) shell = makeShell(*renderer);
        if (!shell) continue;
        // Refitted on each pass, so changes of scale or thickness show at once.
        fit(*shell, *renderer);
        shown.push_back(shell);
    }
}

void OutlineShells::lateUpdate() {
    // This has to come first: the last loop uses the shell objects without a null check. A
    // renderer whose shell was destroyed gets a new one below.
    std::erase_if(shells_, [](const Shell& shell) { return !shell.wrapped || !shell.object; });
    std::vector<engine::GameObject*> shown;
    if (OutlineEffect* drawn = effect()) {
        for (const engine::Ref<engine::GameObject>& entry : drawn->targets) {
            engine::GameObject* target = entry.get();
            if (!target || !target->activeInHierarchy()) continue;
            showShells<engine::MeshRenderer>(*target, shown);
            showShells<engine::SkinnedMeshRenderer>(*target, shown);
        }
    }
    for (const Shell& shell : shells_) {
        engine::GameObject* object = shell.object.get();
        const bool show = std::find(shown.begin(), shown.end(), object) != shown.end();
        // Shells of targets that left the list or went inactive are not in the shown list and are
        // hidden here.
        if (object->activeSelf() != show) object->setActive(show);
    }
}

void OutlineShells::onDisable() {
    for (const Shell& shell : shells_) {
        // Objects may have been destroyed since the last update, so the ref is checked here.
        if (engine::GameObject* object = shell.object.get()) object->setActive(false);
    }
}

}  // namespace game
