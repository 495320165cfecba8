#pragma once
// A set that keeps the order its members were added in, so that what the progress store writes
// from it comes out in a stable order. Made for the few dozen story points and weapons of a
// save: lookups scan.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace game {

template <typename T>
class OrderedSet {
public:
    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> members) {
        for (const T& member : members) insert(member);
    }

    bool contains(const T& member) const { return std::find(members_.begin(), members_.end(), member) != members_.end(); }
    // False when `member` was there already.
    bool insert(const T& member) {
        if (contains(member)) return false;
        members_.push_back(member);
        return true;
    }
    // False when `member` was not there.
    bool erase(const T& member) {
        const auto found = std::find(members_.begin(), members_.end(), member);
        if (found == members_.end()) return false;
        members_.erase(found);
        return true;
    }
    void clear() { members_.clear(); }

    bool empty() const { return members_.empty(); }
    std::size_t size() const { return members_.size(); }
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

    // Sets are equal when they have the same members, in any order.
    friend bool operator==(const OrderedSet& a, const OrderedSet& b) {
        return a.size() == b.size() &&
               std::all_of(a.begin(), a.end(), [&](const T& member) { return b.contains(member); });
    }

private:
    std::vector<T> members_;
};

}  // namespace game
