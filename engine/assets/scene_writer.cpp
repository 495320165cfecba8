/*
 * Turns a live scene into text in two passes over the same object tree. The first pass sends the
 * component fields through their codecs into a writer that discards everything, so that SceneIds
 * learns which objects and components are referred to. Ids are then handed out, and the second
 * pass writes the real content with those ids in place. The order matters: an object may be
 * written before the field that refers to it, so its id has to be settled beforehand.
 */
#include "engine/assets/scene_writer.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/assets/content_file.h"
#include "engine/assets/math_codecs.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Discards all output. The first pass needs only the calls that codecs make to the write context,
// and this lets it run the same field code as the real write.
class NullWriter final : public ValueWriter {
public:
    void null() override {}
    void boolean(bool) override {}
    void integer(int64_t) override {}
    void number(double) override {}
    void string(std::string_view) override {}
    void beginList() override {}
    void endList() override {}
    void beginRecord() override {}
    void key(std::string_view) override {}
    void endRecord() override {}
};

// Visits parents before their children, roots in scene order. A dead object ends its branch, so
// its descendants are not visited either. The lambda takes itself as a parameter because it cannot
// name itself to recurse.
template <typename Visit>
void forEachObject(const Scene& scene, Visit&& visit) {
    auto walk = [&](auto& self, const GameObject& object) -> void {
        if (!object.alive()) return;
        visit(object);
        const Transform& placement = object.transform();
        for (size_t i = 0; i < placement.childCount(); ++i) self(self, placement.child(i).gameObject());
    };
    for (const auto& root : scene.roots()) walk(walk, *root);
}

// Answers the codecs' questions about reference ids. It starts by collecting targets and switches
// to answering once nameReferenced has run. Keys are raw addresses, so the scene must not change
// while an instance is in use.
class SceneIds final : public WriteContext {
public:
    explicit SceneIds(const Scene& scene) {
        forEachObject(scene, [&](const GameObject& object) {
            inScene_.insert(&object);
            for (const auto& component : object.components()) inScene_.insert(component.get());
        });
    }
    // First pass: note what is referred to. Second pass: answer the ids given out in between.
    std::string referenceId(const Object& target) override {
        // An empty id makes the Ref codec write null, which is how a target outside this scene is
        // dropped.
        if (!inScene_.count(&target)) return {};
        if (!naming_) {
            referenced_.insert(&target);
            // A placeholder that ends up in the discarding writer.
            return "?";
        }
        auto it = ids_.find(&target);
        return it == ids_.end() ? std::string() : it->second;
    }
    // Must run after the collecting pass and before the real write. Ids follow the tree order, so
    // the same scene gets the same ids each time.
    void nameReferenced(const Scene& scene, const TypeRegistry& registry) {
        std::unordered_set<std::string> taken;
        auto give = [&](const Object* target, std::string base) {
            for (char& c : base) {
                if (c == '/') c = '_';
            }
            if (base.empty()) base = "object";
            std::string id = base;
            // The first free name wins. With three referenced objects called "Door", the first
            // gets "Door", the second "Door #2"; the third finds both taken and gets "Door #3".
            // Slashes were replaced before this, so "Lamp/Left" and "Lamp_Left" also compete for
            // one id.
            for (int n = 2; !taken.insert(id).second; ++n) id = base + " #" + std::to_string(n);
            ids_.emplace(target, id);
        };
        forEachObject(scene, [&](const GameObject& object) {
            if (referenced_.count(&object)) give(&object, object.name());
            for (const auto& component : object.components()) {
                if (!referenced_.count(component.get())) continue;
                const ComponentType* type = registry.componentOf(*component);
                // A referenced component of type "Light" on the object "Lamp" gets "Lamp.Light".
                // It draws from the same pool of taken ids as the objects, so the two sorts cannot
                // collide.
                give(component.get(), object.name() + "." + (type ? type->name() : std::string("component")));
            }
        });
        // From here on referenceId looks ids up and no longer records targets.
        naming_ = true;
    }
    std::string idOf(const Object& target) const {
        auto it = ids_.find(&target);
        return it == ids_.end() ? std::string() : it->second;
    }

private:
    std::unordered_set<const Object*> inScene_;
    std::unordered_set<const Object*> referenced_;
    std::unordered_map<const Object*, std::string> ids_;
    bool naming_ = false;
};

void writeFields(const ComponentType& type, const Component& component, ValueWriter& writer, WriteContext& context) {
    writer.beginRecord();
    // Fields work on the concrete type's address, which can differ from the Component address, so
    // the type converts the pointer first.
    const void* owner = type.fieldOwner(component);
    for (const auto& field : type.fields().fields()) {
        writer.key(field->name());
        field->write(owner, writer, context);
    }
    writer.endRecord();
}

void writeObject(const GameObject& object, const TypeRegistry& registry, ValueWriter& writer, SceneIds& ids) {
    writer.beginRecord();
    // Only referenced objects have an id here; the others are written without the key.
    if (std::string id = ids.idOf(object); !id.empty()) {
        writer.key("id");
        writer.string(id);
    }
    writer.key("name");
    writer.string(object.name());
    if (!object.activeSelf()) {
        writer.key("active");
        writer.boolean(false);
    }
    // Layer 0 is left out like the other default values. A named layer is written by name, an
    // unnamed one by its number.
    if (object.layer() != 0) {
        writer.key("layer");
        if (const std::string& name = Layers::name(object.layer()); !name.empty()) {
            writer.string(name);
        } else {
            writer.integer(object.layer());
        }
    }
    if (object.tag() != "Untagged") {
        writer.key("tag");
        writer.string(object.tag());
    }
    const Transform& placement = object.transform();
    // The placement is local to the parent, since children are nested inside it; parts equal to
    // the identity placement are left out.
    if (placement.localPosition() != Vector3::zero()) {
        writer.key("position");
        Codec<Vector3>::write(placement.localPosition(), writer, ids);
    }
    if (placement.localRotation() != Quaternion::identity()) {
        writer.key("rotation");
        Codec<Quaternion>::write(placement.localRotation(), writer, ids);
    }
    if (placement.localScale() != Vector3::one()) {
        writer.key("scale");
        Codec<Vector3>::write(placement.localScale(), writer, ids);
    }
    writer.key("components");
    writer.beginList();
    for (const auto& component : object.components()) {
        // The same test as in the collecting pass, so the fields written here are those whose
        // references were collected.
        const ComponentType* type = component->alive() ? registry.componentOf(*component) : nullptr;
        if (!type) continue;
        writer.beginRecord();
        writer.key("type");
        writer.string(type->name());
        if (std::string id = ids.idOf(*component); !id.empty()) {
            writer.key("id");
            writer.string(id);
        }
        if (!component->enabled()) {
            writer.key("enabled");
            writer.boolean(false);
        }
        writer.key("fields");
        writeFields(*type, *component, writer, ids);
        writer.endRecord();
    }
    writer.endList();
    writer.key("children");
    writer.beginList();
    // Children go inside their parent's record, in order. Skipping a dead child skips its whole
    // branch, as forEachObject does.
    for (size_t i = 0; i < placement.childCount(); ++i) {
        const GameObject& child = placement.child(i).gameObject();
        if (child.alive()) writeObject(child, registry, writer, ids);
    }
    writer.endList();
    writer.endRecord();
}

}  // namespace

std::string writeScene(const Scene& scene, const TypeRegistry& registry) {
    SceneIds ids(scene);
    NullWriter nowhere;
    // Collecting pass: the output is thrown away, and ids keeps the targets it was asked about.
    forEachObject(scene, [&](const GameObject& object) {
        for (const auto& component : object.components()) {
            if (const ComponentType* type = component->alive() ? registry.componentOf(*component) : nullptr) {
                writeFields(*type, *component, nowhere, ids);
            }
        }
    });
    ids.nameReferenced(scene, registry);
    return writeContent([&](ValueWriter& writer) {
        writer.beginRecord();
        writer.key("objects");
        writer.beginList();
        for (const auto& root : scene.roots()) {
            if (root->alive()) writeObject(*root, registry, writer, ids);
        }
        writer.endList();
        writer.endRecord();
    });
}

}  // namespace engine
