#pragma once
// A map that keeps the order its keys were first added in (replacing a value keeps its place),
// so that what the progress store writes from it comes out in a stable order. Made for the few
// dozen levels and weapons of a save: lookups scan.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace game {

template <typename Key, typename Value>
class OrderedMap {
public:
    using Entry = std::pair<Key, Value>;

    const Value* find(const Key& key) const {
        const auto found = position(key);
        return found == entries_.end() ? nullptr : &found->second;
    }
    bool contains(const Key& key) const { return find(key) != nullptr; }
    // Inserts at the end, or replaces the value in place.
    void set(const Key& key, Value value) {
        const auto found = position(key);
        if (found == entries_.end()) {
            entries_.emplace_back(key, std::move(value));
        } else {
            entries_[static_cast<std::size_t>(found - entries_.begin())].second = std::move(value);
        }
    }
    bool erase(const Key& key) {
        const auto found = position(key);
        if (found == entries_.end()) return false;
        entries_.erase(found);
        return true;
    }
    void clear() { entries_.clear(); }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

private:
    typename std::vector<Entry>::const_iterator position(const Key& key) const {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.first == key; });
    }

    std::vector<Entry> entries_;
};

}  // namespace game
