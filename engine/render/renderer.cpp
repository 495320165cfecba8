/*
 * Keeps a renderer's material slots and its place in the list of enabled renderers. Enabling fills
 * the slots if there are none and then joins the list; disabling leaves it. A slot holds the
 * material it was given until material() or materials() asks for a private copy, which then takes
 * its place.
 */
#include "engine/render/renderer.h"

#include "engine/core/transform.h"

namespace engine {
namespace {

ComponentRegistry<Renderer>& registry() {
    static ComponentRegistry<Renderer> renderers;
    return renderers;
}

}  // namespace

std::vector<Renderer*> Renderer::allRenderers() { return registry().live(); }
void Renderer::allRenderers(std::vector<Renderer*>& out) { registry().liveInto(out); }

// Slots that code filled earlier win over content, and a second enable finds them filled and
// changes nothing. A colour with alpha 0 counts as unset and makes no material.
void Renderer::onEnable() {
    // Materials from content come first; a colour stands for a material of that colour, made once.
    if (materials_.empty() && !contentMaterials_.empty()) {
        setSharedMaterials(contentMaterials_);
    } else if (materials_.empty() && color_.a > 0.0f) {
        auto material = std::make_shared<Material>();
        material->setColor(Material::kColorProperty, color_);
        setSharedMaterial(std::move(material));
    }
    registry().add(this);
}
void Renderer::onDisable() { registry().remove(this); }

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) materials_.emplace_back();
    // Only the first slot changes. Its flag goes back to false, so the next material() clones the
    // new material.
    materials_[0] = Slot{std::move(material), false};
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(materials_.size());
    for (const Slot& slot : materials_) out.push_back(slot.material);
    return out;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_.clear();
    for (auto& material : materials) materials_.push_back(Slot{std::move(material), false});
}

void Renderer::makePrivate(Slot& slot) {
    // A slot is cloned once, so repeated calls give the same pointer until the slot is assigned
    // again.
    if (slot.isPrivate || !slot.material) return;
    slot.material = slot.material->clone();
    slot.isPrivate = true;
}

Material* Renderer::material() {
    if (materials_.empty()) return nullptr;
    makePrivate(materials_[0]);
    return materials_[0].material.get();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    out.reserve(materials_.size());
    for (Slot& slot : materials_) {
        makePrivate(slot);
        // An empty slot gives nullptr rather than being skipped, so positions still match the
        // submeshes.
        out.push_back(slot.material.get());
    }
    return out;
}

Bounds Renderer::bounds() const { return localBounds().transformed(transform().localToWorldMatrix()); }

}  // namespace engine
