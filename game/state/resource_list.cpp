/*
 * Looks up, pays, adds and prints the entries of a resource list. Lookups go through
 * indexOfResource, which compares kinds by address, so one kind must be one shared object. Paying
 * works on per-kind totals and checks them before it changes a count, while adding applies its
 * entries one after another.
 */
#include "game/state/resource_list.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "game/state/resource_type.h"

namespace game {
namespace {

// Signed overflow would be undefined, so the sum is formed in unsigned arithmetic, which wraps:
// 2147483647 + 1 gives -2147483648.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t wrappingSubtract(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

std::optional<std::size_t> ResourceList::indexOfResource(const ResourceType* type) const {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].type == type) return i;
    }
    return std::nullopt;
}

bool ResourceList::containsResource(const ResourceType* type) const { return indexOfResource(type).has_value(); }

std::int32_t ResourceList::countResource(const ResourceType* type) const {
    const auto index = indexOfResource(type);
    return index ? elements[*index].count : 0;
}

bool ResourceList::hasResources(const ResourceList& other) const {
    for (const ResourceAndCount& wanted : other.elements) {
        if (countResource(wanted.type) < wanted.count) return false;
    }
    return true;
}

bool ResourceList::removeResource(const ResourceType* type, std::int32_t count) {
    const auto index = indexOfResource(type);
    // The index test must come first, since the right-hand side dereferences it. Holding 5, a
    // count of 7 is refused and a count of 5 leaves 0.
    if (!index || elements[*index].count < count) return false;
    elements[*index].count = wrappingSubtract(elements[*index].count, count);
    return true;
}

bool ResourceList::removeResources(const ResourceList& other) {
    // One total per kind, in 64 bits so that a long price cannot wrap around.
    std::vector<std::pair<const ResourceType*, std::int64_t>> totals;
    for (const ResourceAndCount& wanted : other.elements) {
        // A linear search keeps the totals in the order of the price. A price of (A: 2, B: 1, A:
        // 3) becomes A 5, B 1.
        auto total = std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == wanted.type; });
        if (total == totals.end()) {
            totals.emplace_back(wanted.type, wanted.count);
        } else {
            total->second += wanted.count;
        }
    }
    // This pass only reads. Removing here already would leave earlier kinds paid when a later one
    // falls short.
    for (const auto& [type, total] : totals) {
        if (countResource(type) < total) return false;
    }
    for (const auto& [type, total] : totals) {
        const auto index = indexOfResource(type);
        // A kind the list lacks counts as 0 and passes the check above when its total is 0 or
        // negative, so the index can still be empty here.
        if (index) elements[*index].count = static_cast<std::int32_t>(elements[*index].count - total);
    }
    return true;
}

void ResourceList::addResource(const ResourceType* type, std::int32_t count) {
    if (const auto index = indexOfResource(type)) {
        elements[*index].count = wrappingAdd(elements[*index].count, count);
    } else {
        elements.push_back({type, count});
    }
}

void ResourceList::addResources(const ResourceList& other) {
    // `other` may be this very list: walk a copy.
    const std::vector<ResourceAndCount> added = other.elements;
    // Repeated kinds all land on the first element: (A: 1, A: 2) added to itself gives (A: 4, A:
    // 2).
    for (const ResourceAndCount& element : added) addResource(element.type, element.count);
}

void ResourceList::clearEtherealResources() {
    for (ResourceAndCount& element : elements) {
        // An element without a kind cannot be ethereal.
        if (element.type && element.type->isEthereal) element.count = 0;
    }
}

std::string ResourceList::toString() const {
    if (elements.empty()) return "(Empty resourcelist)";
    std::string text = "(";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Tested before typeName is read through the pointer; the index in the text tells which
        // element is at fault.
        if (!elements[i].type) {
            throw std::invalid_argument("ResourceList element " + std::to_string(i) + " has no resource type");
        }
        if (i > 0) text += ", ";
        text += elements[i].type->typeName;
        text += ": ";
        text += std::to_string(elements[i].count);
    }
    return text + ")";
}

}  // namespace game
