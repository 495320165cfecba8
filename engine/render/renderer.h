#pragma once
// What draws an object: its materials (one per submesh), shadow settings and world bounds.
// MeshRenderer and SkinnedMeshRenderer say where the geometry comes from. The enabled flag is the
// component's own (setEnabled); a disabled renderer, or one on an inactive object, is not drawn.
//
// Shared and private materials. `sharedMaterial` and `sharedMaterials` answer what the renderer
// holds without copying anything. `material()` and `materials()` first replace the held
// materials with private copies (once per slot), so changes made through them touch this
// renderer only; the shared originals stay as they were. Assigning materials again (setShared...,
// setMaterials) puts the given ones in the slots, and a later material() copies again.
#include <memory>
#include <vector>

#include "engine/assets/enum_names.h"
#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/render/component_registry.h"
#include "engine/render/material.h"
#include "engine/render/material_codec.h"

namespace engine {

class Renderer : public Component {
public:
    enum class ShadowCasting { Off, On, TwoSided, ShadowsOnly };

    // Enabled renderers of the running engine, in the order they were enabled.
    static std::vector<Renderer*> allRenderers();
    static void allRenderers(std::vector<Renderer*>& out);  // into reused storage

    // The first slot, or nullptr.
    Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].material.get(); }
    void setSharedMaterial(std::shared_ptr<Material> material);
    std::vector<std::shared_ptr<Material>> sharedMaterials() const;
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The same as setSharedMaterials: the given materials are drawn as they are.
    void setMaterials(std::vector<std::shared_ptr<Material>> materials) { setSharedMaterials(std::move(materials)); }
    void setMaterial(std::shared_ptr<Material> material) { setSharedMaterial(std::move(material)); }
    size_t materialCount() const { return materials_.size(); }
    // The slot's material without copying anything (nullptr past the last slot or in an empty one).
    Material* sharedMaterialAt(size_t index) const { return index < materials_.size() ? materials_[index].material.get() : nullptr; }

    // The first slot as this renderer's private copy (made now if needed), or nullptr.
    Material* material();
    // Every slot as a private copy.
    std::vector<Material*> materials();
    // Whether the slot holds a copy this renderer made.
    bool hasPrivateMaterial(size_t index) const { return index < materials_.size() && materials_[index].isPrivate; }

    ShadowCasting shadowCastingMode() const { return shadowCasting_; }
    void setShadowCastingMode(ShadowCasting mode) { shadowCasting_ = mode; }
    bool receiveShadows() const { return receiveShadows_; }
    void setReceiveShadows(bool receive) { receiveShadows_ = receive; }

    // The geometry's bounds in the object's own space (empty at the origin without geometry).
    virtual Bounds localBounds() const = 0;
    // The world-aligned box around the geometry as placed in the world.
    Bounds bounds() const;

    void onEnable() final;
    void onDisable() final;

    // The shadow settings and what to draw with, for a renderer that code gave no material:
    // "materials", content materials one per submesh ([{"asset": "materials/orb"}], shared with
    // every renderer naming them), or else "color", a plain material of that colour made for this
    // renderer. Mesh renderers inherit these; skinned ones add their bones.
    template <typename F>
    static void declareFields(F& f) {
        f.field("shadowCastingMode", &Renderer::shadowCasting_)
            .field("receiveShadows", &Renderer::receiveShadows_)
            .field("materials", &Renderer::contentMaterials_)
            .field("color", &Renderer::color_);
    }

protected:
    Renderer() = default;

private:
    struct Slot {
        std::shared_ptr<Material> material;
        bool isPrivate = false;
    };
    void makePrivate(Slot& slot);

    std::vector<Slot> materials_;
    std::vector<std::shared_ptr<Material>> contentMaterials_;  // as content named them
    Color color_ = Color::clear();  // clear: not set
    ShadowCasting shadowCasting_ = ShadowCasting::On;
    bool receiveShadows_ = true;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Renderer::ShadowCasting> {
    static constexpr EnumName<Renderer::ShadowCasting> names[] = {{Renderer::ShadowCasting::Off, "Off"},
                                                                  {Renderer::ShadowCasting::On, "On"},
                                                                  {Renderer::ShadowCasting::TwoSided, "TwoSided"},
                                                                  {Renderer::ShadowCasting::ShadowsOnly, "ShadowsOnly"}};
};
