/*
 * Holds the tables through which content finds component and asset types by name or by C++ type.
 * Registration goes through the two add functions, which keep names and types paired one to one
 * and throw std::logic_error on a conflict. A ComponentType then creates instances from its
 * recipe, answers type tests and finds operations. Built-in operations live in shared lists, apart
 * from those each type declares.
 */
#include "engine/assets/type_registry.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/service_slot.h"

namespace engine {

Component* ComponentType::addTo(GameObject& object) const {
    return object.addComponent(recipe_.create(), recipe_.hookMask);
}

// Answers are remembered by the address of the test function, so a caller should pass the same
// function each time to reuse one. The sample is destroyed on return, so the test must not keep a
// reference to it.
bool ComponentType::satisfies(bool (*matches)(const Component&)) const {
    for (const auto& [test, answer] : satisfied_) {
        if (test == matches) return answer;
    }
    // A detached instance: never added to an object, so no hook runs on it.
    std::unique_ptr<Component> sample = recipe_.create();
    const bool answer = matches(*sample);
    satisfied_.emplace_back(matches, answer);
    return answer;
}

const OperationInfo* ComponentType::findOperation(std::string_view name) const {
    // The type's own operations are searched first, so a declared "setEnabled" would hide the
    // built-in one.
    if (const OperationInfo* declared = fields().findOperation(name)) return declared;
    return TypeRegistry::componentOperations().findOperation(name);
}

std::string ComponentType::operationNames() const {
    std::string names = fields().operationNames();
    const std::string builtIn = TypeRegistry::componentOperations().operationNames();
    // Without declared operations the built-in list stands alone, which avoids a leading comma.
    return names.empty() ? builtIn : names + ", " + builtIn;
}

namespace {

ServiceSlot<TypeRegistry>& installedRegistry() {
    // Created on first use, so it does not depend on the order in which static objects of other
    // source files are initialised.
    static ServiceSlot<TypeRegistry> slot("type registry");
    return slot;
}

}  // namespace

TypeRegistry& TypeRegistry::global() { return installedRegistry().get(); }

ServiceSlot<TypeRegistry>& TypeRegistry::globalSlot() { return installedRegistry(); }

const ComponentType& TypeRegistry::add(ComponentType::Recipe recipe) {
    if (auto it = componentsByName_.find(recipe.name); it != componentsByName_.end()) {
        // Registering the same pair again returns the existing entry and drops the new recipe.
        if (it->second->type() == recipe.type) return *it->second;
        throw std::logic_error("component type name '" + recipe.name + "' is already registered for another type");
    }
    // The name is new, but the type may already have another one. A second name is refused,
    // because looking up a type must give a single answer.
    if (auto it = componentsByType_.find(recipe.type); it != componentsByType_.end()) {
        throw std::logic_error("'" + recipe.name + "' is already registered as '" + it->second->name() + "'");
    }
    // Each entry has its own allocation, so the pointers in the maps and the returned reference
    // stay valid as the vector grows. The recipe is moved from here, so the keys below come from
    // the stored entry.
    components_.push_back(std::make_unique<ComponentType>(std::move(recipe)));
    const ComponentType* type = components_.back().get();
    componentsByName_.emplace(type->name(), type);
    componentsByType_.emplace(type->type(), type);
    return *type;
}

const AssetType& TypeRegistry::add(AssetType::Recipe recipe) {
    // The kind serves as a folder name: "ui/icons" and ".cache" are both refused. The empty test
    // comes first because front() needs at least one character.
    if (recipe.kind.empty() || recipe.kind.find('/') != std::string::npos || recipe.kind.front() == '.') {
        throw std::logic_error("asset kind '" + recipe.kind + "' must be one plain folder name");
    }
    if (auto it = assetsByKind_.find(recipe.kind); it != assetsByKind_.end()) {
        if (it->second->type() == recipe.type) return *it->second;
        throw std::logic_error("asset kind '" + recipe.kind + "' is already registered for another type");
    }
    if (auto it = assetsByType_.find(recipe.type); it != assetsByType_.end()) {
        throw std::logic_error("asset kind '" + recipe.kind + "' names a type already registered as '" +
                               it->second->kind() + "'");
    }
    assets_.push_back(std::make_unique<AssetType>(std::move(recipe)));
    const AssetType* type = assets_.back().get();
    assetsByKind_.emplace(type->kind(), type);
    assetsByType_.emplace(type->type(), type);
    return *type;
}

const ComponentType* TypeRegistry::component(std::string_view name) const {
    auto it = componentsByName_.find(std::string(name));
    return it == componentsByName_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::component(std::type_index type) const {
    // Matches the exact type only: an unregistered class derived from a registered one is not
    // found.
    auto it = componentsByType_.find(type);
    return it == componentsByType_.end() ? nullptr : it->second;
}

const AssetType* TypeRegistry::asset(std::string_view kind) const {
    auto it = assetsByKind_.find(std::string(kind));
    return it == assetsByKind_.end() ? nullptr : it->second;
}

const AssetType* TypeRegistry::asset(std::type_index type) const {
    auto it = assetsByType_.find(type);
    return it == assetsByType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> TypeRegistry::components() const {
    std::vector<const ComponentType*> all;
    for (const auto& type : components_) all.push_back(type.get());
    // Storage is in registration order, so sorting makes the result independent of it. Names are
    // unique, so no ties arise.
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    return all;
}

std::vector<const AssetType*> TypeRegistry::assets() const {
    std::vector<const AssetType*> all;
    for (const auto& type : assets_) all.push_back(type.get());
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->kind() < b->kind(); });
    return all;
}

const FieldList& TypeRegistry::objectOperations() {
    static const FieldList list = [] {
        // The list is filled once, on the first call, and shared by all later callers.
        FieldList operations;
        Fields<GameObject>(operations).operation("setActive", &GameObject::setActive);
        return operations;
    }();
    return list;
}

const FieldList& TypeRegistry::componentOperations() {
    static const FieldList list = [] {
        FieldList operations;
        Fields<Component>(operations).operation("setEnabled", &Component::setEnabled);
        return operations;
    }();
    return list;
}

}  // namespace engine
