#pragma once
// The component and asset types content may name. Each module has one registration function
// that the app and the tests call (no static-initialiser registration that a linker can drop):
//
//   void registerWorldTypes(engine::TypeRegistry& types) {
//       types.registerComponent<Door>("Door");
//       types.registerAsset<Sound>("sounds");   // content/assets/sounds/<id>.json
//   }
//
// Registering the same type under the same name again does nothing, so registration functions
// may run more than once.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/hooks.h"
#include "engine/core/service_slot.h"

namespace engine {

class ComponentType {
public:
    struct Recipe {
        std::string name;
        std::type_index type;
        const FieldList* fields;
        uint32_t hookMask;
        std::unique_ptr<Component> (*create)();
        void* (*owner)(Component*);
        bool (*matches)(const Component&);
    };
    explicit ComponentType(Recipe recipe) : recipe_(std::move(recipe)) {}

    const std::string& name() const { return recipe_.name; }
    std::type_index type() const { return recipe_.type; }
    const FieldList& fields() const { return *recipe_.fields; }
    uint32_t hookMask() const { return recipe_.hookMask; }

    // A new component of this type on `object`, with this type's hook mask.
    Component* addTo(GameObject& object) const;
    // The object the field declarations work on.
    void* fieldOwner(Component& component) const { return recipe_.owner(&component); }
    const void* fieldOwner(const Component& component) const { return recipe_.owner(const_cast<Component*>(&component)); }
    // Whether `component` is of this type or derived from it.
    bool isTypeOf(const Component& component) const { return recipe_.matches(component); }
    using Matcher = bool (*)(const Component&);
    Matcher matcher() const { return recipe_.matches; }
    // Whether components of this type pass `matches` (a test such as "is a Light"): answered from a
    // throwaway instance, once per test.
    bool satisfies(bool (*matches)(const Component&)) const;
    // A declared operation, else a built-in one every component has ("setEnabled").
    const OperationInfo* findOperation(std::string_view name) const;
    std::string operationNames() const;

private:
    Recipe recipe_;
    mutable std::vector<std::pair<bool (*)(const Component&), bool>> satisfied_;
};

class AssetType {
public:
    struct Recipe {
        std::string kind;
        std::type_index type;
        const FieldList* fields;
        std::unique_ptr<Asset> (*create)();
        void* (*owner)(Asset*);
        // Checks across fields once they all read cleanly (a transition naming a state that
        // exists); nullptr for types without a `void check(ReadContext&) const`.
        void (*check)(const Asset&, ReadContext&) = nullptr;
        // The id the save file stores for assets of this kind (types with `std::string saveId() const`
        // and `kSaveIdField`): the content check makes sure no two assets of the kind share one.
        std::string (*saveId)(const Asset&) = nullptr;
        const char* saveIdField = nullptr;
    };
    explicit AssetType(Recipe recipe) : recipe_(std::move(recipe)) {}

    // The folder under content/assets/ that holds this type's files.
    const std::string& kind() const { return recipe_.kind; }
    std::type_index type() const { return recipe_.type; }
    const FieldList& fields() const { return *recipe_.fields; }
    std::unique_ptr<Asset> create() const { return recipe_.create(); }
    void* fieldOwner(Asset& asset) const { return recipe_.owner(&asset); }
    void check(const Asset& asset, ReadContext& context) const {
        if (recipe_.check) recipe_.check(asset, context);
    }
    bool hasSaveId() const { return recipe_.saveId != nullptr; }
    std::string saveId(const Asset& asset) const { return recipe_.saveId ? recipe_.saveId(asset) : std::string(); }
    const char* saveIdField() const { return recipe_.saveIdField; }

private:
    Recipe recipe_;
};

class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // The registry the game uses, installed by the services object (filled from the module table);
    // reading it before stops the program naming "type registry".
    static TypeRegistry& global();
    static ServiceSlot<TypeRegistry>& globalSlot();

    template <typename T>
    const ComponentType& registerComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "registerComponent takes a Component type");
        static_assert(std::is_default_constructible_v<T>, "content creates components with their default constructor");
        return add(ComponentType::Recipe{
            std::move(name), typeid(T), &declaredFields<T>(), hookMaskOf<T>(),
            []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
            [](Component* component) -> void* { return static_cast<T*>(component); },
            [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; }});
    }

    template <typename T>
    const AssetType& registerAsset(std::string kind) {
        static_assert(std::is_base_of_v<Asset, T>, "registerAsset takes an Asset type");
        static_assert(std::is_default_constructible_v<T>, "content creates assets with their default constructor");
        AssetType::Recipe recipe{std::move(kind), typeid(T), &declaredFields<T>(),
                                 []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); },
                                 [](Asset* asset) -> void* { return static_cast<T*>(asset); }};
        if constexpr (requires(const T& asset, ReadContext& context) { asset.check(context); }) {
            recipe.check = [](const Asset& asset, ReadContext& context) { static_cast<const T&>(asset).check(context); };
        }
        if constexpr (requires(const T& asset) { { asset.saveId() } -> std::convertible_to<std::string>; T::kSaveIdField; }) {
            recipe.saveId = [](const Asset& asset) -> std::string { return static_cast<const T&>(asset).saveId(); };
            recipe.saveIdField = T::kSaveIdField;
        }
        return add(std::move(recipe));
    }

    const ComponentType* component(std::string_view name) const;
    const ComponentType* component(std::type_index type) const;
    const ComponentType* componentOf(const Component& instance) const { return component(typeid(instance)); }
    const AssetType* asset(std::string_view kind) const;
    const AssetType* asset(std::type_index type) const;

    // Every registered type, by name: for documentation and checks.
    std::vector<const ComponentType*> components() const;
    std::vector<const AssetType*> assets() const;

    // Operations every scene object offers to event lists ("setActive").
    static const FieldList& objectOperations();
    // Operations every component offers ("setEnabled").
    static const FieldList& componentOperations();

private:
    const ComponentType& add(ComponentType::Recipe recipe);
    const AssetType& add(AssetType::Recipe recipe);

    std::vector<std::unique_ptr<ComponentType>> components_;
    std::vector<std::unique_ptr<AssetType>> assets_;
    std::unordered_map<std::string, const ComponentType*> componentsByName_;
    std::unordered_map<std::type_index, const ComponentType*> componentsByType_;
    std::unordered_map<std::string, const AssetType*> assetsByKind_;
    std::unordered_map<std::type_index, const AssetType*> assetsByType_;
};

}  // namespace engine
