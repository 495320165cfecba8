#pragma once
// OutlineShells (on the camera, beside its OutlineEffect): shows the outline of each of the
// effect's targets as shells. A shell is a copy of an outlined mesh, `thickness` world units
// larger on every side, in the outline colour, unlit, drawn with its front faces culled: only its
// inside shows, so it stays behind the mesh it wraps and leaves a rim around it. Shells hang under
// the meshes they wrap (they follow a target that flies), are made once per mesh and shown while
// its target is outlined. The meshes are chosen by OutlineEffect's own rule (its tags, enabled
// renderers); skinned figures are wrapped as well.
#include <memory>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace engine {
class MeshRenderer;
class Renderer;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class OutlineEffect;

class OutlineShells : public engine::Component {
public:
    static constexpr const char* kShellName = "Outline Shell";

    // Settings (level data).
    engine::Ref<OutlineEffect> outline;  // when unset, the one on this object
    engine::Color color{1.0f, 0.92f, 0.25f, 1.0f};
    float thickness = 0.06f;

    // The shell of a mesh renderer (or a skinned figure), if one was made.
    engine::GameObject* shellOf(const engine::Renderer& renderer) const;

    void lateUpdate() override;
    void onDisable() override;

    static void declareFields(engine::Fields<OutlineShells>& f);

private:
    struct Shell {
        engine::Ref<engine::Renderer> wrapped;
        engine::Ref<engine::GameObject> object;
    };

    OutlineEffect* effect();
    engine::GameObject* makeShell(engine::MeshRenderer& renderer);
    // A skinned figure's shell is a figure of the same model under it: the animator above both
    // poses it alike.
    engine::GameObject* makeShell(engine::SkinnedMeshRenderer& renderer);
    engine::GameObject* shellObject(engine::Renderer& renderer);
    void fit(engine::GameObject& shell, const engine::Renderer& renderer) const;
    template <typename R>
    void showShells(engine::GameObject& target, std::vector<engine::GameObject*>& shown);
    const std::shared_ptr<engine::Material>& material();

    std::vector<Shell> shells_;
    std::shared_ptr<engine::Material> material_;
};

}  // namespace game
