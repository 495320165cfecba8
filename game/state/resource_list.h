#pragma once
// ResourceList: the one currency of prices, drops and inventories. Elements keep their insertion
// order; removing never deletes an element (counts may be 0); every lookup uses the first
// element of a kind.
//
// A list is a plain value: a copy has its own elements, so a change through one copy never
// reaches another, and a change to a list handed out by the progress store lasts only once it is
// handed back through its setter.
//
// Counts add and subtract with wrap-around on overflow (as 32-bit integers do in the content
// tools), never undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "game/state/resource_and_count.h"

namespace game {

struct ResourceType;

struct ResourceList {
    std::vector<ResourceAndCount> elements;

    static ResourceList emptyList() { return {}; }

    // Index of the first element of `type`, by a scan from the front.
    std::optional<std::size_t> indexOfResource(const ResourceType* type) const;
    // Also true for an element whose count is 0.
    bool containsResource(const ResourceType* type) const;
    // The first such element's count; 0 when there is none.
    std::int32_t countResource(const ResourceType* type) const;

    // Whether each element of `other`, taken on its own, is covered by countResource of its
    // kind (a price naming a kind twice is checked per element, not summed). Empty: true.
    bool hasResources(const ResourceList& other) const;

    // False, changing nothing, when there is no element of `type` or its count is below `count`;
    // otherwise lowers that count (the element stays, possibly at 0).
    bool removeResource(const ResourceType* type, std::int32_t count);
    // Pays `other` in full or not at all: the counts of each kind in `other` are added up, and
    // only when every kind holds its whole sum is anything removed. A price naming a kind twice
    // therefore costs both counts, and a price the list cannot cover changes nothing.
    bool removeResources(const ResourceList& other);

    // Adds to the first element of `type`, or appends (type, count) at the end. No cap here.
    void addResource(const ResourceType* type, std::int32_t count);
    void addResources(const ResourceList& other);

    // Sets every ethereal kind's count to 0; the elements stay.
    void clearEtherealResources();

    // "(Empty resourcelist)", or "(A: 3, B: 0)" with each kind's typeName. Throws
    // std::invalid_argument for an element without a kind (a fault in the level data).
    std::string toString() const;

    bool operator==(const ResourceList&) const = default;

    static void declareFields(engine::Fields<ResourceList>& f);
};

}  // namespace game
