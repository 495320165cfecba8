#pragma once
// Blueprint: a scene file or a template file, compiled and checked, ready to be built any number
// of times. Loading is two-phase: compiling lays out every object and component (so references
// may point forwards) and then checks every field; building creates every object, then every
// component, then reads every field with its references resolved. Only a blueprint without
// errors is ever built, so nothing half-loads. (Used by the loaders; game code never sees one.)
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/content_error.h"
#include "engine/assets/value_reader.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class AssetDatabase;
class ComponentType;
class FieldInfo;
class GameObject;
class Scene;
class Template;
class Transform;

// What a local id names: an object, or one of its components.
struct LocalTarget {
    int object = -1;
    int component = -1;  // -1: the object itself
};

// The local ids of one file, numbered within that file's blueprint.
struct BlueprintScope {
    std::string file;
    std::unordered_map<std::string, LocalTarget> ids;
};

// One field a file sets, read at build time. Fields that come from a placed template keep that
// template's scope; `offset` turns the scope's object numbers into this blueprint's.
struct FieldEntry {
    const FieldInfo* field = nullptr;
    ValueReader value;
    const BlueprintScope* scope = nullptr;
    int offset = 0;
};

struct ComponentEntry {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<FieldEntry> fields;
};

struct ObjectEntry {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int parent = -1;  // earlier in the list; -1 for a root
    int layer = 0;
    bool active = true;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    std::vector<ComponentEntry> components;
};

// A template that a field refers to, noted so that a scene using it can refuse to load when it is broken.
struct TemplateUse {
    const Template* used = nullptr;
    std::string file;
    std::string location;
};

// Objects nest at most this deep (a root and 99 levels under it), placed templates included:
// deeper content is refused, so nothing that walks a hierarchy runs out of stack.
inline constexpr int kMaximumObjectDepth = 100;

struct Blueprint {
    std::shared_ptr<const BlueprintScope> scope;
    std::vector<ObjectEntry> objects;  // parents before their children; a template's root is objects[0]
    int depth = 0;                     // levels of objects: 1 for a lone object
    std::vector<TemplateUse> templateUses;
    std::vector<std::shared_ptr<const void>> keepAlive;  // parsed files and placed templates the entries read from
};

enum class BlueprintKind {
    Scene,     // {"objects": [...]}
    Template,  // one root object entry
};

// Compiles and checks a parsed file. Errors go to `errors`; the blueprint is only fit to build when none were added.
std::shared_ptr<Blueprint> compileBlueprint(AssetDatabase& database, const ValueReader& root, BlueprintKind kind,
                                            const std::string& file, std::shared_ptr<const void> document,
                                            ContentErrors& errors);

// Builds a checked blueprint into `scene`: roots go under `parent` (nullptr: the scene's roots).
// Answers the new objects in blueprint order. Run it inside an activation batch.
std::vector<GameObject*> buildBlueprint(const Blueprint& blueprint, Scene& scene, Transform* parent,
                                        AssetDatabase& database);

}  // namespace engine
