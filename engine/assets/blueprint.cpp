/*
 * Turns a parsed scene or template file into a flat list of object entries, and later turns such a
 * list into live objects in a scene. Compiler works in two phases: it first collects objects,
 * components, ids and field values, then checks the fields this file sets, because a reference may
 * name an id that appears further down. Placed templates are copied in with their object indexes
 * shifted, while their fields go on resolving in the template's own ids. CheckContext and Builder
 * read the same field values and share resolveReference and resolveAction, so checking and
 * building follow the same rules. Faults are collected and compiling carries on where it can, so a
 * returned blueprint is only fit to build when no errors were added.
 */
#include "engine/assets/blueprint.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>

#include "engine/assets/asset_database.h"
#include "engine/assets/codec.h"
#include "engine/assets/fields.h"
#include "engine/assets/math_codecs.h"
#include "engine/assets/type_registry.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

using Keys = std::initializer_list<std::string_view>;

const Keys kObjectKeys = {"id", "name", "active", "layer", "tag", "position", "rotation", "scale", "components", "children"};
// The plain object's keys plus "template" and "overrides". Since compileObject picks this list
// only when a template was placed, "overrides" on a plain object is reported as an unknown key.
const Keys kPlacedKeys = {"template", "overrides", "id", "name", "active", "layer", "tag", "position", "rotation",
                              "scale", "components", "children"};
// Field values sit one level down, under "fields", so a component may have a field called "type"
// or "id" without clashing with these keys.
const Keys kComponentKeys = {"type", "id", "enabled", "fields"};
// There is no "id", "components" or "children" here: an override changes objects and components
// the placement already has and adds none.
const Keys kOverrideKeys = {"target", "component", "fields", "name", "active", "layer", "tag", "position", "rotation", "scale"};
const Keys kActionKeys = {"target", "component", "operation", "argument"};

// Joins the place of an object or component to a field path: "Boy/Sword" and "position" give
// "Boy/Sword.position". When either side is empty the dot is left out, so an error about the whole
// file has no stray dot.
std::string joinLocation(const std::string& where, const std::string& path) {
    if (path.empty()) return where;
    if (where.empty()) return path;
    return where + "." + path;
}

// Object paths use "/" where field paths use ".", which keeps the two apart in one message. A root
// has no leading slash: "" and "Boy" give "Boy", then "Boy" and "Sword" give "Boy/Sword".
std::string joinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string listKeys(Keys keys) {
    std::string text;
    for (std::string_view key : keys) {
        if (!text.empty()) text += ", ";
        text += key;
    }
    return text;
}

// The first member of `record` that is not one of `keys`, if any.
std::optional<std::string_view> unknownKey(const ValueReader& record, Keys keys) {
    for (size_t i = 0; i < record.size(); ++i) {
        std::string_view name = record.memberName(i);
        if (std::find(keys.begin(), keys.end(), name) == keys.end()) return name;
    }
    return std::nullopt;
}

// A registered component type's name, else the C++ name (interfaces are not registered).
std::string typeName(const TypeRegistry& registry, std::type_index type) {
    if (const ComponentType* registered = registry.component(type)) return registered->name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, or null on failure, in which case the raw type
    // name is used. The text is copied into `name` before the buffer is freed; std::free accepts
    // null.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

// Ids are stored with the object indexes of the blueprint they were written for, and `offset`
// moves them to where that blueprint was copied. With an id stored as object 2 and a template
// copied in at 5, the answer is object 7; the component index does not change. `out` is left as it
// was when the id is unknown.
bool lookup(const BlueprintScope& scope, int offset, std::string_view id, LocalTarget& out) {
    auto it = scope.ids.find(std::string(id));
    if (it == scope.ids.end()) return false;
    out = {it->second.object + offset, it->second.component};
    return true;
}

// The index of the first component on `object` whose type passes `matches`, or -1.
int firstComponent(const ObjectEntry& object, bool (*matches)(const Component&)) {
    for (size_t i = 0; i < object.components.size(); ++i) {
        if (object.components[i].type->satisfies(matches)) return static_cast<int>(i);
    }
    return -1;
}

// Resolves {"ref": "id"} against a blueprint. The answer names a component for component
// references (the first one of the field's type when the id names an object). nullopt for null
// and on errors (reported).
std::optional<LocalTarget> resolveReference(const Blueprint& blueprint, const BlueprintScope& scope, int offset,
                                            const ValueReader& value, const ReferenceKind& kind,
                                            const TypeRegistry& registry, ReadContext& context) {
    if (value.isNull()) return std::nullopt;
    // The size test comes first, so member 0 is looked at only when there is exactly one. An empty
    // id is refused here as a malformed reference, not looked up.
    if (!value.isRecord() || value.size() != 1 || value.memberName(0) != "ref" || !value.memberValue(0).isString() ||
        value.memberValue(0).string().empty()) {
        codec::expected(context, "{\"ref\": \"id\"} or null", value);
        return std::nullopt;
    }
    std::string_view id = value.memberValue(0).string();
    LocalTarget target;
    if (!lookup(scope, offset, id, target)) {
        context.error("no object or component with id " + inQuotes(id));
        return std::nullopt;
    }
    const ObjectEntry& object = blueprint.objects[static_cast<size_t>(target.object)];
    // An object field accepts only an object's id. A component's id is an error and is not turned
    // into the object that owns the component.
    if (kind.object) {
        if (target.component < 0) return target;
        context.error(inQuotes(id) + " is a component; this field takes an object");
        return std::nullopt;
    }
    // An id that names a component is exact: if its type does not fit, the other components of
    // that object are not tried.
    if (target.component >= 0) {
        const ComponentType* type = object.components[static_cast<size_t>(target.component)].type;
        if (type->satisfies(kind.matches)) return target;
        context.error(inQuotes(id) + " is a " + type->name() + ", not a " + typeName(registry, kind.type));
        return std::nullopt;
    }
    // The id names an object but the field wants a component, so the first fitting one in list
    // order is taken. To reach a second component of the same type, the content must give that
    // component its own id.
    target.component = firstComponent(object, kind.matches);
    if (target.component >= 0) return target;
    context.error(inQuotes(id) + " has no " + typeName(registry, kind.type));
    return std::nullopt;
}

// The resolved action in indexes, not pointers, so that it can be worked out before any live
// object exists. CheckContext only asks whether there is one; Builder turns the indexes into live
// objects.
struct ActionPlan {
    LocalTarget target;  // component -1: the object itself
    const OperationInfo* operation = nullptr;
    std::shared_ptr<const ActionArgument> argument;
};

// Resolves one event-list entry against a blueprint and checks its operation and argument.
std::optional<ActionPlan> resolveAction(const Blueprint& blueprint, const BlueprintScope& scope, int offset,
                                        const ValueReader& entry, const std::type_info* parameter,
                                        const TypeRegistry& registry, ReadContext& context) {
    if (!entry.isRecord()) {
        codec::expected(context, "an action {\"target\": \"id\", \"operation\": \"name\"}", entry);
        return std::nullopt;
    }
    if (auto key = unknownKey(entry, kActionKeys)) {
        context.error("unknown key " + inQuotes(*key) + "; known keys: " + listKeys(kActionKeys));
        return std::nullopt;
    }
    ValueReader target = entry.member("target");
    ValueReader operation = entry.member("operation");
    ValueReader component = entry.member("component");
    ValueReader argument = entry.member("argument");
    if (!target.isString()) {
        ReadContext::Step step(context, "target");
        codec::expected(context, "the id of an object or component", target);
        return std::nullopt;
    }
    if (!operation.isString()) {
        ReadContext::Step step(context, "operation");
        codec::expected(context, "an operation name", operation);
        return std::nullopt;
    }
    ActionPlan plan;
    if (!lookup(scope, offset, target.string(), plan.target)) {
        context.error("no object or component with id " + inQuotes(target.string()));
        return std::nullopt;
    }
    const ObjectEntry& object = blueprint.objects[static_cast<size_t>(plan.target.object)];
    // "component" narrows an object id to its first component of that type. Without it, an object
    // id means the object itself, and the operation is looked up among the object operations
    // below.
    if (component) {
        if (plan.target.component >= 0) {
            context.error(inQuotes(target.string()) + " names a component already; leave out \"component\"");
            return std::nullopt;
        }
        const ComponentType* named = component.isString() ? registry.component(component.string()) : nullptr;
        if (!named) {
            ReadContext::Step step(context, "component");
            context.error(component.isString() ? "unknown component type " + inQuotes(component.string())
                                               : "expected a component type name, got " + component.brief());
            return std::nullopt;
        }
        plan.target.component = firstComponent(object, named->matcher());
        if (plan.target.component < 0) {
            context.error(inQuotes(target.string()) + " has no " + named->name());
            return std::nullopt;
        }
    }
    const ComponentType* type =
        plan.target.component >= 0 ? object.components[static_cast<size_t>(plan.target.component)].type : nullptr;
    std::string_view name = operation.string();
    plan.operation = type ? type->findOperation(name) : TypeRegistry::objectOperations().findOperation(name);
    if (!plan.operation) {
        const std::string owner = type ? type->name() : std::string("a scene object");
        const std::string known = type ? type->operationNames() : TypeRegistry::objectOperations().operationNames();
        context.error(owner + " has no operation " + inQuotes(name) + "; operations: " + known);
        return std::nullopt;
    }
    // An argument written in the file takes the place of whatever the event passes. Without one,
    // an operation that takes a value needs an event passing exactly that type, with no
    // conversion: an operation taking a float does not fit an event passing an int. An operation
    // that takes nothing fits any event.
    const std::type_info* takes = plan.operation->parameter();
    if (argument) {
        ReadContext::Step step(context, "argument");
        if (!takes) {
            context.error(inQuotes(name) + " takes no argument");
            return std::nullopt;
        }
        plan.argument = plan.operation->readArgument(argument, context);
        if (!plan.argument) return std::nullopt;
    } else if (takes && (!parameter || *takes != *parameter)) {
        context.error(inQuotes(name) + " takes " + plan.operation->parameterKind() +
                      (parameter ? ", which this event does not pass" : "") + ": give it an \"argument\"");
        return std::nullopt;
    }
    return plan;
}

// Reads the structural keys of entries (placement, layer, ...) with the field codecs.
class StructureContext final : public ReadContext {
public:
    // Keeps references to the file name and location, so both must outlive the context;
    // readObjectKeys uses it only as a local.
    StructureContext(ContentErrors& errors, const std::string& file, const std::string& where)
        : errors_(errors), file_(file), where_(where) {}
    Object* reference(const ValueReader&, const ReferenceKind&) override {
        refuse();
        return nullptr;
    }
    const Asset* asset(const ValueReader&, const AssetKind&) override {
        refuse();
        return nullptr;
    }
    const Template* templateReference(const ValueReader&) override {
        refuse();
        return nullptr;
    }
    bool action(const ValueReader&, const std::type_info*, ResolvedAction&) override {
        refuse();
        return false;
    }

protected:
    // `where_` names the entry and fieldPath() the key being read, as set by the Step objects in
    // readObjectKeys, giving for instance "Boy.position".
    void report(std::string message) override {
        errors_.push_back({file_, joinLocation(where_, fieldPath()), std::move(message)});
    }

private:
    // Object keys hold plain values, and this context has no scope to resolve ids in, so each kind
    // of reference ends in an error.
    void refuse() { error("a reference is not allowed here"); }
    ContentErrors& errors_;
    const std::string& file_;
    const std::string& where_;
};

// Compiles one file into one blueprint. compileScene or compileTemplate must run before
// checkFields, which works through the list of pending fields they leave behind.
class Compiler {
public:
    Compiler(AssetDatabase& database, const std::string& file, ContentErrors& errors, Blueprint& blueprint,
             BlueprintScope& scope)
        : database_(database), registry_(database.registry()), file_(file), errors_(errors), blueprint_(blueprint),
          scope_(scope) {}

    // Object entries at the top level get parent -1, which Builder replaces with the transform the
    // caller passes. An unknown key is reported but the objects are still compiled, so that one
    // run shows as many errors as possible.
    void compileScene(const ValueReader& root) {
        if (!root.isRecord()) {
            error("", "expected a scene {\"objects\": [...]}, got " + root.brief());
            return;
        }
        if (auto key = unknownKey(root, {"objects"})) {
            error("", "unknown key " + inQuotes(*key) + "; a scene file has \"objects\"");
        }
        ValueReader objects = root.member("objects");
        if (!objects) return;  // an empty scene
        if (!objects.isList()) {
            error("objects", "expected a list of object entries, got " + objects.brief());
            return;
        }
        for (size_t i = 0; i < objects.size(); ++i) compileObject(objects[i], -1, "objects[" + std::to_string(i) + "]");
    }

    // The single entry is compiled first and without a parent, so a template's root is at index 0
    // and everything else in it has a parent. place() relies on this when it renames the root and
    // hangs it under the placing entry.
    void compileTemplate(const ValueReader& root) {
        if (compileObject(root, -1, "") < 0 && errors_.empty()) error("", "a template file is one object entry");
    }

    // Second phase: every field this file sets, now that every id is known.
    void checkFields();

private:
    friend class CheckContext;

    void error(std::string location, std::string message) {
        errors_.push_back({file_, std::move(location), std::move(message)});
    }

    // Returns the index of the object the entry stands for (the template's root for a placement),
    // or -1 when an error kept it from adding any. `where` is used only if the entry is not a
    // record and so has no name to show.
    int compileObject(const ValueReader& entry, int parent, const std::string& where);
    int place(const Blueprint& placed, std::shared_ptr<const Blueprint> keep, std::string_view templatePath, int parent,
              const std::string* name);
    void compileComponent(int object, const ValueReader& entry, const std::string& where);
    void applyOverride(const Blueprint& placed, std::string_view templatePath, int root, const ValueReader& entry,
                       const std::string& where);
    void readObjectKeys(int object, const ValueReader& entry, const std::string& where);
    void addField(int object, int component, const FieldInfo* field, const ValueReader& value);
    void registerId(const ValueReader& id, LocalTarget target);
    void registerPlacedIds(std::string_view prefix, const BlueprintScope& placed, int offset);

    // The number tells apart components of the same type and counts only those up to and including
    // this one. If an object has types A, B, A, the third is shown as "Boy [A #2]" and the first
    // as plain "Boy [A]". The component must already be in the list.
    std::string componentLocation(int object, int component) const {
        const auto& components = blueprint_.objects[static_cast<size_t>(object)].components;
        const ComponentType* type = components[static_cast<size_t>(component)].type;
        int same = 0;
        for (int i = 0; i <= component; ++i) same += components[static_cast<size_t>(i)].type == type ? 1 : 0;
        return paths_[static_cast<size_t>(object)] + " [" + type->name() +
               (same > 1 ? " #" + std::to_string(same) : std::string()) + "]";
    }
    std::string describe(LocalTarget target) const {
        return target.component < 0 ? paths_[static_cast<size_t>(target.object)]
                                    : componentLocation(target.object, target.component);
    }

    // A field still to be checked, held as indexes because the vectors it points into keep growing
    // and may move their contents. The indexes stay right since components and fields are only
    // appended or replaced in place, never removed or reordered.
    struct Pending {
        int object;
        int component;
        size_t field;
    };

    // References to what the caller owns; the compiler lives only for the length of
    // compileBlueprint. `scope_` is also the identity by which addField tells this file's fields
    // from those copied out of a template.
    AssetDatabase& database_;
    const TypeRegistry& registry_;
    const std::string& file_;
    ContentErrors& errors_;
    Blueprint& blueprint_;
    BlueprintScope& scope_;
    std::vector<std::string> paths_;  // "Boy/Sword", parallel to the blueprint's objects
    std::vector<Pending> pending_;
};

// Runs the field checks with no live objects around: references are resolved only to find errors,
// and the results are thrown away. begin() has to be called before each field, as it supplies the
// scope, the offset and the location for messages.
class CheckContext final : public ReadContext {
public:
    CheckContext(Compiler& compiler) : compiler_(compiler) {}
    void begin(int object, int component, const FieldEntry& field) {
        object_ = object;
        component_ = component;
        field_ = &field;
    }

    // Null stands for "nothing built yet" and is returned for good references too. Success or
    // failure shows only in whether an error was reported.
    Object* reference(const ValueReader& value, const ReferenceKind& kind) override {
        resolveReference(compiler_.blueprint_, *field_->scope, field_->offset, value, kind, compiler_.registry_, *this);
        return nullptr;
    }
    const Asset* asset(const ValueReader& value, const AssetKind& kind) override {
        return compiler_.database_.readAssetValue(value, kind, *this);
    }
    const Template* templateReference(const ValueReader& value) override {
        const Template* found = compiler_.database_.readTemplateValue(value, *this);
        // A template that is not ready cannot be judged yet, so its use is noted along with the
        // file and field that named it. Templates that are ready need no such note.
        if (found && !found->ready()) {
            compiler_.blueprint_.templateUses.push_back({found, compiler_.file_, location()});
        }
        return found;
    }
    bool action(const ValueReader& entry, const std::type_info* parameter, ResolvedAction&) override {
        return resolveAction(compiler_.blueprint_, *field_->scope, field_->offset, entry, parameter, compiler_.registry_,
                             *this)
            .has_value();
    }

protected:
    void report(std::string message) override { compiler_.error(location(), std::move(message)); }

private:
    std::string location() const { return joinLocation(compiler_.componentLocation(object_, component_), fieldPath()); }

    Compiler& compiler_;
    int object_ = 0;
    int component_ = 0;
    const FieldEntry* field_ = nullptr;
};

void Compiler::checkFields() {
    CheckContext context(*this);
    for (const Pending& pending : pending_) {
        // The value is fetched now and not when the field was queued, so a field set several times
        // by this file is checked with its last value.
        const ComponentEntry& component =
            blueprint_.objects[static_cast<size_t>(pending.object)].components[static_cast<size_t>(pending.component)];
        const FieldEntry& field = component.fields[pending.field];
        context.begin(pending.object, pending.component, field);
        // Puts the field's name on the path for as long as it is checked, so that errors read "Boy
        // [Type].field".
        ReadContext::Step step(context, field.field->name());
        field.field->check(field.value, context);
    }
}

int Compiler::compileObject(const ValueReader& entry, int parent, const std::string& where) {
    // A copy, since adding this entry's objects grows paths_ and can move the strings in it.
    const std::string parentPath = parent >= 0 ? paths_[static_cast<size_t>(parent)] : std::string();
    if (!entry.isRecord()) {
        error(where.empty() ? parentPath : where, "expected an object entry {\"name\": ...}, got " + entry.brief());
        return -1;
    }
    std::string name;
    // Stays null when there is no usable name. A placement then keeps the name of the template's
    // root, and a plain object keeps the default of ObjectEntry.
    const std::string* givenName = nullptr;
    if (ValueReader value = entry.member("name")) {
        if (value.isString()) {
            name = value.string();
            givenName = &name;
        } else {
            // The object is not in paths_ yet and has no valid name, so "GameObject" fills its
            // place in the message. Compiling goes on, to find further errors in the entry.
            error(joinLocation(joinPath(parentPath, "GameObject"), "name"), "expected a text, got " + value.brief());
        }
    }

    ValueReader templatePath = entry.member("template");
    std::shared_ptr<const Blueprint> placed;
    int index;
    if (templatePath) {
        if (!templatePath.isString()) {
            error(joinLocation(joinPath(parentPath, givenName ? name : "GameObject"), "template"),
                  "expected a template path, got " + templatePath.brief());
            return -1;
        }
        std::string problem;
        // The template arrives already compiled and checked, so only what this file adds or
        // overrides is left to check. On failure the whole entry is dropped, children included,
        // because there would be no object to attach them to.
        placed = database_.templateForPlacement(templatePath.string(), problem);
        if (!placed) {
            error(joinPath(parentPath, givenName ? name : std::string(templatePath.string())), problem);
            return -1;
        }
        index = place(*placed, placed, templatePath.string(), parent, givenName);
    } else {
        index = static_cast<int>(blueprint_.objects.size());
        blueprint_.objects.emplace_back();
        // Valid only until the object list grows again, so this reference must not be used once
        // children are being compiled.
        ObjectEntry& object = blueprint_.objects.back();
        if (givenName) object.name = name;
        object.parent = parent;
        paths_.push_back(joinPath(parentPath, object.name));
    }
    // Copied for the same reason as parentPath: it is still needed while the children below add to
    // paths_.
    const std::string path = paths_[static_cast<size_t>(index)];

    // Copying an initializer_list copies a view and not the elements; it holds here because both
    // lists are namespace constants that live as long as the program.
    const Keys keys = placed ? kPlacedKeys : kObjectKeys;
    for (size_t i = 0; i < entry.size(); ++i) {
        std::string_view key = entry.memberName(i);
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            error(path, "unknown key " + inQuotes(key) + "; known keys: " + listKeys(keys));
        }
    }
    // Ids are registered once the object and its path exist, as the duplicate message describes
    // both places. The template's inner ids get their prefix from this id, so a placement without
    // an id keeps them out of reach of this file's references.
    if (ValueReader id = entry.member("id")) {
        registerId(id, {index, -1});
        if (placed && id.isString()) registerPlacedIds(id.string(), *placed->scope, index);
    }
    // Runs before the overrides, so when an override without a target also sets, say, "position"
    // on the template's root, the override wins.
    readObjectKeys(index, entry, path);

    // On a placement these components are appended after the template's own, which leaves the
    // component indexes stored in the template's ids correct. Going before the overrides also lets
    // an override name a component added here.
    if (ValueReader components = entry.member("components")) {
        if (!components.isList()) {
            error(joinLocation(path, "components"), "expected a list of component entries, got " + components.brief());
        } else {
            for (size_t i = 0; i < components.size(); ++i) compileComponent(index, components[i], path);
        }
    }
    if (placed) {
        if (ValueReader overrides = entry.member("overrides")) {
            if (!overrides.isList()) {
                error(joinLocation(path, "overrides"), "expected a list of overrides, got " + overrides.brief());
            } else {
                for (size_t i = 0; i < overrides.size(); ++i) {
                    applyOverride(*placed, templatePath.string(), index, overrides[i],
                                  joinLocation(path, "overrides[" + std::to_string(i) + "]"));
                }
            }
        }
    }
    // Children come last and are appended after their parent, which keeps each parent's index
    // below its children's. Builder and place() both depend on that order. For a placement, the
    // children hang under the template's root.
    if (ValueReader children = entry.member("children")) {
        if (!children.isList()) {
            error(joinLocation(path, "children"), "expected a list of object entries, got " + children.brief());
        } else {
            for (size_t i = 0; i < children.size(); ++i) {
                compileObject(children[i], index, joinLocation(path, "children[" + std::to_string(i) + "]"));
            }
        }
    }
    return index;
}

// Copies a placed template's objects into this blueprint; its fields keep reading from the
// template's file and resolving in the template's ids.
int Compiler::place(const Blueprint& placed, std::shared_ptr<const Blueprint> keep, std::string_view templatePath,
                    int parent, const std::string* name) {
    // The template's objects go to the end of the list. With 5 objects present and 3 in the
    // template, they take indexes 5, 6 and 7, and 5 is the one returned as the root.
    const int offset = static_cast<int>(blueprint_.objects.size());
    for (const ObjectEntry& source : placed.objects) {
        ObjectEntry copy = source;
        // The root takes the parent given by this file; other parents move along with the copy.
        // With an offset of 5, a source parent of 1 becomes 6.
        copy.parent = source.parent < 0 ? parent : source.parent + offset;
        for (auto& component : copy.components) {
            // Adds to the offset instead of setting it, because templates nest. A field from an
            // inner template copied in at 2 already has offset 2; when the outer one is placed at
            // 5 it becomes 7, where the inner template's first object now is.
            for (auto& field : component.fields) field.offset += offset;
        }
        blueprint_.objects.push_back(std::move(copy));
    }
    // Must come before the paths are built, since the root's name is part of the path of each
    // object below it.
    if (name) blueprint_.objects[static_cast<size_t>(offset)].name = *name;
    // Adds one path for each copied object, keeping paths_ parallel to the objects. A parent's
    // path is already there because parents come first.
    for (size_t i = static_cast<size_t>(offset); i < blueprint_.objects.size(); ++i) {
        const ObjectEntry& object = blueprint_.objects[i];
        const std::string parentPath = object.parent >= 0 ? paths_[static_cast<size_t>(object.parent)] : std::string();
        paths_.push_back(joinPath(parentPath, object.name));
    }
    // Template uses not settled in the placed file are carried over, with this file and the
    // placement as their location, so that they are not lost when the template is only seen
    // through this blueprint.
    for (const TemplateUse& use : placed.templateUses) {
        blueprint_.templateUses.push_back(
            {use.used, file_, paths_[static_cast<size_t>(offset)] + " (placed template " + inQuotes(templatePath) + ")"});
    }
    // The copied fields still point at the template's scope and read values from its document.
    // Holding the template's blueprint keeps both alive for as long as this one exists.
    blueprint_.keepAlive.push_back(std::move(keep));
    return offset;
}

// An entry with a missing or unknown type adds no component, as nothing else in it could be
// checked without one. Later faults leave the component in place, so that its other keys and
// fields are still looked at.
void Compiler::compileComponent(int object, const ValueReader& entry, const std::string& where) {
    if (!entry.isRecord()) {
        error(where, "expected a component entry {\"type\": ...}, got " + entry.brief());
        return;
    }
    ValueReader typeName = entry.member("type");
    if (!typeName.isString()) {
        error(where, "a component entry needs \"type\", the component's type name");
        return;
    }
    const ComponentType* type = registry_.component(typeName.string());
    if (!type) {
        error(where, "unknown component type " + inQuotes(typeName.string()));
        return;
    }
    // This reference stays valid through the method, since nothing called from here adds an
    // object.
    auto& components = blueprint_.objects[static_cast<size_t>(object)].components;
    const int index = static_cast<int>(components.size());
    // Added before the id and fields are handled: registerId and componentLocation both look the
    // component up by its index.
    components.push_back(ComponentEntry{type, true, {}});
    // Only errors need the location, and it costs a pass over the object's components.
    auto location = [&] { return componentLocation(object, index); };

    if (auto key = unknownKey(entry, kComponentKeys)) {
        error(location(), "unknown key " + inQuotes(*key) + "; known keys: " + listKeys(kComponentKeys));
    }
    if (ValueReader id = entry.member("id")) registerId(id, {object, index});
    if (ValueReader enabled = entry.member("enabled")) {
        if (enabled.isBool()) {
            components[static_cast<size_t>(index)].enabled = enabled.boolean();
        } else {
            error(joinLocation(location(), "enabled"), "expected true or false, got " + enabled.brief());
        }
    }
    ValueReader fields = entry.member("fields");
    if (!fields) return;
    if (!fields.isRecord()) {
        error(joinLocation(location(), "fields"), "expected a record of fields, got " + fields.brief());
        return;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        std::string_view name = fields.memberName(i);
        // The name is matched here but the value is not read; addField queues it for checkFields.
        // A misspelt field is answered with the names the type does have.
        if (const FieldInfo* field = type->fields().find(name)) {
            addField(object, index, field, fields.memberValue(i));
        } else {
            error(joinLocation(location(), std::string(name)),
                  "unknown field; " + type->name() + " has: " + type->fields().fieldNames());
        }
    }
}

// Applies one override to the copy made by place(), never to the template itself. `root` is the
// index that place() returned. Later overrides win over earlier ones, as they are applied in list
// order.
void Compiler::applyOverride(const Blueprint& placed, std::string_view templatePath, int root, const ValueReader& entry,
                             const std::string& where) {
    if (!entry.isRecord()) {
        error(where, "expected an override {\"target\": ..., \"fields\": ...}, got " + entry.brief());
        return;
    }
    if (auto key = unknownKey(entry, kOverrideKeys)) {
        error(where, "unknown key " + inQuotes(*key) + "; known keys: " + listKeys(kOverrideKeys));
        return;
    }
    // Without "target" the override applies to the template's root.
    LocalTarget target{root, -1};
    if (ValueReader id = entry.member("target")) {
        // The target is an id as the template knows it, without the placement's prefix, and `root`
        // is the offset to the copy. If the template has "sword" at object 2 and was placed at 5,
        // the override changes object 7.
        if (!id.isString() || !lookup(*placed.scope, root, id.string(), target)) {
            error(joinLocation(where, "target"), id.isString() ? "no object or component with id " + inQuotes(id.string()) +
                                                                     " in template " + inQuotes(templatePath)
                                                               : "expected an id, got " + id.brief());
            return;
        }
    }
    if (ValueReader component = entry.member("component")) {
        const ComponentType* named = component.isString() ? registry_.component(component.string()) : nullptr;
        if (target.component >= 0) {
            error(where, "the target names a component already; leave out \"component\"");
            return;
        }
        if (!named) {
            error(joinLocation(where, "component"), component.isString()
                                                        ? "unknown component type " + inQuotes(component.string())
                                                        : "expected a component type name, got " + component.brief());
            return;
        }
        // Searches the object in this blueprint and not in the template, so components appended by
        // the placing entry are found too; the template's own come first.
        target.component = firstComponent(blueprint_.objects[static_cast<size_t>(target.object)], named->matcher());
        if (target.component < 0) {
            error(where, paths_[static_cast<size_t>(target.object)] + " has no " + named->name());
            return;
        }
    }
    // Changes the name of the object to be built. paths_ is not touched, so error locations go on
    // using the path formed at placement.
    if (ValueReader name = entry.member("name")) {
        if (name.isString()) {
            blueprint_.objects[static_cast<size_t>(target.object)].name = name.string();
        } else {
            error(joinLocation(where, "name"), "expected a text, got " + name.brief());
        }
    }
    readObjectKeys(target.object, entry, where);
    ValueReader fields = entry.member("fields");
    if (!fields) return;
    // Object keys such as "active" need only an object, but fields belong to a component type, so
    // an override that still points at a whole object cannot carry them.
    if (target.component < 0) {
        error(where, "\"fields\" needs a component: name it with \"component\", or target a component's id");
        return;
    }
    if (!fields.isRecord()) {
        error(joinLocation(where, "fields"), "expected a record of fields, got " + fields.brief());
        return;
    }
    const ComponentType* type =
        blueprint_.objects[static_cast<size_t>(target.object)].components[static_cast<size_t>(target.component)].type;
    for (size_t i = 0; i < fields.size(); ++i) {
        std::string_view name = fields.memberName(i);
        if (const FieldInfo* field = type->fields().find(name)) {
            // The new value belongs to this file: a reference in it resolves in this file's ids,
            // unlike "target", which is an id of the template.
            addField(target.object, target.component, field, fields.memberValue(i));
        } else {
            error(joinLocation(componentLocation(target.object, target.component), std::string(name)),
                  "unknown field; " + type->name() + " has: " + type->fields().fieldNames());
        }
    }
}

// Writes only the keys that are present. A placed or overridden object thus keeps the template's
// value for the others, and a plain object keeps the defaults of ObjectEntry.
void Compiler::readObjectKeys(int index, const ValueReader& entry, const std::string& where) {
    StructureContext context(errors_, file_, where);
    ObjectEntry& object = blueprint_.objects[static_cast<size_t>(index)];
    if (ValueReader active = entry.member("active")) {
        ReadContext::Step step(context, "active");
        Codec<bool>::read(active, object.active, context);
    }
    if (ValueReader tag = entry.member("tag")) {
        ReadContext::Step step(context, "tag");
        Codec<std::string>::read(tag, object.tag, context);
    }
    if (ValueReader layer = entry.member("layer")) {
        ReadContext::Step step(context, "layer");
        // A text is looked up as a layer name; a number must be a whole one within the layer
        // count. The range is tested before the cast to int, so 4294967299, which would shrink to
        // 3 in 32 bits, is refused.
        if (layer.isString()) {
            if (auto number = Layers::fromName(layer.string())) {
                object.layer = *number;
            } else {
                context.error("unknown layer " + inQuotes(layer.string()));
            }
        } else if (layer.kind() == ValueKind::Integer && layer.integer() >= 0 && layer.integer() < kLayerCount) {
            object.layer = static_cast<int>(layer.integer());
        } else {
            codec::expected(context, "a layer name or a number from 0 to 31", layer);
        }
    }
    if (ValueReader position = entry.member("position")) {
        ReadContext::Step step(context, "position");
        Codec<Vector3>::read(position, object.position, context);
    }
    if (ValueReader rotation = entry.member("rotation")) {
        ReadContext::Step step(context, "rotation");
        Codec<Quaternion>::read(rotation, object.rotation, context);
    }
    if (ValueReader scale = entry.member("scale")) {
        ReadContext::Step step(context, "scale");
        Codec<Vector3>::read(scale, object.scale, context);
    }
}

// Sets a field of a component for this file, leaving at most one entry per field. A second setting
// replaces the first in its slot, so the order in which Builder applies fields stays that of their
// first appearance.
void Compiler::addField(int object, int component, const FieldInfo* field, const ValueReader& value) {
    auto& fields =
        blueprint_.objects[static_cast<size_t>(object)].components[static_cast<size_t>(component)].fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].field != field) continue;
        // If the entry already belongs to this file's scope, its slot is queued and will be
        // checked with the new value; queueing it again would report an error twice. An entry from
        // a template was checked in the template's file and is not queued yet.
        const bool checkedAlready = fields[i].scope == &scope_;
        fields[i] = FieldEntry{field, value, &scope_, 0};
        if (!checkedAlready) pending_.push_back({object, component, i});
        return;
    }
    // The offset is 0 because this file's ids hold indexes into this very blueprint. It becomes
    // non-zero only in copies, when this blueprint is placed in another.
    fields.push_back(FieldEntry{field, value, &scope_, 0});
    pending_.push_back({object, component, fields.size() - 1});
}

// "/" is kept for ids that reach into a placement, so an id written in a file cannot collide with
// one made by registerPlacedIds.
void Compiler::registerId(const ValueReader& id, LocalTarget target) {
    if (!id.isString() || id.string().empty() || id.string().find('/') != std::string_view::npos) {
        error(joinLocation(describe(target), "id"), "an id is a text without \"/\", got " + id.brief());
        return;
    }
    // emplace keeps the first owner of an id, and `it` then points at that one, which lets the
    // message name both.
    auto [it, fresh] = scope_.ids.emplace(std::string(id.string()), target);
    if (!fresh) error(describe(target), "duplicate id " + inQuotes(id.string()) + " (already used by " + describe(it->second) + ")");
}

// A placed template's own ids are reachable from this file as "<placement id>/<id in the template>".
void Compiler::registerPlacedIds(std::string_view prefix, const BlueprintScope& placed, int offset) {
    for (const auto& [id, target] : placed.ids) {
        // With placement id "boy", the template's "sword" becomes "boy/sword". A template's ids
        // already include those of the templates it places, so "sword/gem" becomes "boy/sword/gem"
        // and deeper nesting needs no extra work. Indexes are shifted as in place().
        scope_.ids.emplace(std::string(prefix) + "/" + id, LocalTarget{target.object + offset, target.component});
    }
}

// ---------------------------------------------------------------------------------------------
// Building.

class Builder final : public ReadContext {
public:
    // Serves a single build: the lists below gather the live objects of that run, and build()
    // hands one of them away at the end.
    Builder(const Blueprint& blueprint, AssetDatabase& database)
        : blueprint_(blueprint), database_(database), registry_(database.registry()) {}

    std::vector<GameObject*> build(Scene& scene, Transform* parent) {
        const auto& entries = blueprint_.objects;
        objects_.reserve(entries.size());
        firstComponent_.reserve(entries.size());
        // 1. Every object, parents first.
        for (const ObjectEntry& entry : entries) {
            // Reads the parent from objects_, which works only because a parent's index is below
            // its child's. Entries with parent -1 go under the transform the caller gave.
            Transform* under = entry.parent < 0 ? parent : &objects_[static_cast<size_t>(entry.parent)]->transform();
            GameObject* object = scene.createObject(entry.name, under);
            object->setTag(entry.tag);
            object->setLayer(entry.layer);
            object->transform().setLocalPosition(entry.position);
            object->transform().setLocalRotation(entry.rotation);
            object->transform().setLocalScale(entry.scale);
            // Done before any component is added, so components join an object that already has
            // its final active state.
            if (!entry.active) object->setActive(false);
            objects_.push_back(object);
        }
        // 2. Every component.
        for (size_t i = 0; i < entries.size(); ++i) {
            // Noted before the object's components are added, for objects without components as
            // well, so the index lines up with `entries`. Component counts of 2, 0 and 3 give
            // starts of 0, 2 and 2.
            firstComponent_.push_back(components_.size());
            for (const ComponentEntry& entry : entries[i].components) {
                Component* component = entry.type->addTo(*objects_[i]);
                if (!entry.enabled) component->setEnabled(false);
                components_.push_back(component);
            }
        }
        // 3. Every field, now that every reference has its target.
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& components = entries[i].components;
            for (size_t k = 0; k < components.size(); ++k) {
                Component* component = components_[firstComponent_[i] + k];
                // Fields write through this pointer, which the component type supplies, and not
                // through the Component pointer itself.
                void* owner = components[k].type->fieldOwner(*component);
                for (const FieldEntry& field : components[k].fields) {
                    // Both must be set before the field is read: reference() and action() take
                    // their scope and offset from field_, and report() names component_.
                    field_ = &field;
                    component_ = component;
                    ReadContext::Step step(*this, field.field->name());
                    field.field->read(owner, field.value, *this);
                }
            }
        }
        // objects_ is a member, so without the move the whole list would be copied. The builder is
        // spent afterwards.
        return std::move(objects_);
    }

    Object* reference(const ValueReader& value, const ReferenceKind& kind) override {
        auto target = resolveReference(blueprint_, *field_->scope, field_->offset, value, kind, registry_, *this);
        return target ? live(*target) : nullptr;
    }
    const Asset* asset(const ValueReader& value, const AssetKind& kind) override {
        return database_.readAssetValue(value, kind, *this);
    }
    const Template* templateReference(const ValueReader& value) override {
        return database_.readTemplateValue(value, *this);
    }
    // Does the same resolving as the check did, then turns the indexes into live pointers. `out`
    // is filled only on success.
    bool action(const ValueReader& entry, const std::type_info* parameter, ResolvedAction& out) override {
        auto plan = resolveAction(blueprint_, *field_->scope, field_->offset, entry, parameter, registry_, *this);
        if (!plan) return false;
        out.target = live(plan->target);
        out.operation = plan->operation;
        out.argument = std::move(plan->argument);
        // Uses the live object's name, so for a component target the label still begins with the
        // object: "Door.open", for example.
        out.label = objects_[static_cast<size_t>(plan->target.object)]->name() + "." + plan->operation->name();
        return true;
    }

protected:
    // A checked blueprint builds without faults; one that shows up anyway is logged, and the field keeps its default.
    void report(std::string message) override {
        log::error("Content: " + component_->name() + "." + fieldPath() + ": " + message, &component_->gameObject());
    }

private:
    // Turns indexes into a live object or component. With starts of 0, 2 and 2, object 2 and
    // component 1 give components_[3]. Requires the first two passes of build() to be complete.
    Object* live(LocalTarget target) const {
        if (target.component < 0) return objects_[static_cast<size_t>(target.object)];
        return components_[firstComponent_[static_cast<size_t>(target.object)] + static_cast<size_t>(target.component)];
    }

    const Blueprint& blueprint_;
    AssetDatabase& database_;
    const TypeRegistry& registry_;
    std::vector<GameObject*> objects_;
    std::vector<Component*> components_;    // every object's components, one object after the other
    std::vector<size_t> firstComponent_;    // where each object's components start in components_
    const FieldEntry* field_ = nullptr;
    Component* component_ = nullptr;
};

}  // namespace

// Adds its errors to `errors` and returns the blueprint even when there are some, so the caller
// has to look at `errors` and not at the pointer.
std::shared_ptr<Blueprint> compileBlueprint(AssetDatabase& database, const ValueReader& root, BlueprintKind kind,
                                            const std::string& file, std::shared_ptr<const void> document,
                                            ContentErrors& errors) {
    auto blueprint = std::make_shared<Blueprint>();
    auto scope = std::make_shared<BlueprintScope>();
    scope->file = file;
    // The field entries read their values out of the parsed document, so it has to live as long as
    // the blueprint does.
    blueprint->keepAlive.push_back(std::move(document));
    const size_t errorsBefore = errors.size();
    Compiler compiler(database, file, errors, *blueprint, *scope);
    if (kind == BlueprintKind::Scene) {
        compiler.compileScene(root);
    } else {
        compiler.compileTemplate(root);
    }
    // Runs even after errors in the first phase, so that one load reports faults of structure and
    // of fields together.
    compiler.checkFields();
    // The fields hold plain pointers to this scope. Handing over the shared_ptr leaves its address
    // unchanged and gives the blueprint ownership, so the pointers last as long as the blueprint.
    blueprint->scope = std::move(scope);
    if (kind == BlueprintKind::Template && blueprint->objects.empty() && errors.size() == errorsBefore) {
        errors.push_back({file, "", "a template file is one object entry"});
    }
    return blueprint;
}

// Leaves the blueprint unchanged and uses a new Builder for each call, so one blueprint can be
// built many times. The result is in blueprint order, which puts a template's root first.
std::vector<GameObject*> buildBlueprint(const Blueprint& blueprint, Scene& scene, Transform* parent,
                                        AssetDatabase& database) {
    Builder builder(blueprint, database);
    return builder.build(scene, parent);
}

}  // namespace engine
