/*
 * Makes new hierarchies in a scene, either from a template's blueprint or by copying a live object
 * with its children. Both ways refuse a destroyed parent, build inside an activation batch and
 * return the root with "(Clone)" added to its name. The live copy runs in passes: list the
 * originals, create objects and components while recording which copy stands for which original,
 * then copy the declared fields through that record.
 */
#include "engine/assets/instantiate.h"

#include <unordered_map>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/blueprint.h"
#include "engine/assets/quoted.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

GameObject* instantiate(const Template& source, Scene& scene, Transform* parent) {
    if (!source.database().prepare(source)) {
        log::error("Template " + quoteValue(source.path()) + " can't be instantiated: it has errors");
        return nullptr;
    }
    if (parent && !parent->gameObject().alive()) {
        log::error("Template \"" + source.path() + "\" can't be instantiated under '" + parent->gameObject().name() +
                   "', which is destroyed");
        return nullptr;
    }
    // A given parent decides the scene, and `scene` counts only without one. Both refusals return
    // before the batch opens, so begin and end stay paired.
    Scene& into = parent ? parent->gameObject().scene() : scene;
    Engine& engine = into.engine();
    engine.beginActivationBatch();
    std::vector<GameObject*> objects = buildBlueprint(*source.blueprint(), into, parent, source.database());
    objects.front()->setName(objects.front()->name() + "(Clone)");
    engine.endActivationBatch();
    return objects.front();
}

namespace {

class Remap final : public CopyContext {
public:
    void add(Object* original, Object* copy) { copies_.emplace(original, copy); }
    // An object that was not copied comes back unchanged, so a reference leading out of the
    // hierarchy still points at the same outside object, and null stays null.
    Object* remap(Object* original) const override {
        auto it = copies_.find(original);
        return it == copies_.end() ? original : it->second;
    }

private:
    std::unordered_map<Object*, Object*> copies_;
};

struct CopiedComponent {
    const ComponentType* type;
    const Component* original;
    Component* copy;
};

}  // namespace

GameObject* instantiate(GameObject& live, Transform* parent, const TypeRegistry& registry) {
    if (!live.alive()) return nullptr;
    if (parent && !parent->gameObject().alive()) {
        log::error("A copy of '" + live.name() + "' can't be made under '" + parent->gameObject().name() +
                   "', which is destroyed", &live);
        return nullptr;
    }
    Engine& engine = live.engine();
    Scene& scene = parent ? parent->gameObject().scene() : engine.scene();
    Remap remap;
    std::vector<CopiedComponent> components;

    // The hierarchy is listed before anything is made: the copy may go under the original itself.
    struct Original {
        const GameObject* object;
        // Index of the parent in `originals`, and equally in `copies`, which is filled in the same
        // order; -1 marks the root.
        int parent;
    };
    std::vector<Original> originals{{&live, -1}};
    // Goes by index because the loop appends to the vector it walks, which would invalidate
    // iterators. Parents always precede their children: a root with children A and B, and C under
    // A, is listed root, A, B, C with parents -1, 0, 0, 1. A destroyed child is left out with
    // everything below it.
    for (size_t i = 0; i < originals.size(); ++i) {
        const Transform& placement = originals[i].object->transform();
        for (size_t c = 0; c < placement.childCount(); ++c) {
            const GameObject& child = placement.child(c).gameObject();
            if (child.alive()) originals.push_back({&child, static_cast<int>(i)});
        }
    }

    engine.beginActivationBatch();
    // Objects and components first, so every reference has its copy before any field is copied.
    std::vector<GameObject*> copies;
    copies.reserve(originals.size());
    for (const Original& entry : originals) {
        const GameObject& original = *entry.object;
        Transform* under = entry.parent < 0 ? parent : &copies[static_cast<size_t>(entry.parent)]->transform();
        GameObject* copy = scene.createObject(original.name(), under);
        copy->setTag(original.tag());
        copy->setLayer(original.layer());
        const Transform& placement = original.transform();
        copy->transform().setLocalPosition(placement.localPosition());
        copy->transform().setLocalRotation(placement.localRotation());
        copy->transform().setLocalScale(placement.localScale());
        if (!original.activeSelf()) copy->setActive(false);
        remap.add(const_cast<GameObject*>(&original), copy);
        copies.push_back(copy);
        for (const auto& component : original.components()) {
            if (!component->alive()) continue;
            // A component skipped here never enters `remap`, so copied references to it keep
            // pointing at the original.
            const ComponentType* type = registry.componentOf(*component);
            if (!type) {
                log::error("A copy of '" + original.name() + "' leaves out a component whose type is not registered",
                           &original);
                continue;
            }
            Component* added = type->addTo(*copy);
            if (!component->enabled()) added->setEnabled(false);
            remap.add(component.get(), added);
            components.push_back({type, component.get(), added});
        }
    }
    GameObject* root = copies.front();
    root->setName(live.name() + "(Clone)");
    // Replaces the root's copied local position and rotation with the original's world ones, since
    // the copy may have another parent. With no rotation or scaling, an original at local x 2
    // under a parent at x 5 gives a parentless copy at x 7, not 2. Scale stays the local value.
    root->transform().setPositionAndRotation(live.transform().position(), live.transform().rotation());
    for (const CopiedComponent& entry : components) {
        // Fields cast the untyped pointer straight to their declaring type, so it must come from
        // fieldOwner, not from the component's own address.
        const void* from = entry.type->fieldOwner(*entry.original);
        void* to = entry.type->fieldOwner(*entry.copy);
        for (const auto& field : entry.type->fields().fields()) field->copy(from, to, remap);
    }
    engine.endActivationBatch();
    return root;
}

}  // namespace engine
