#pragma once
// CallbackList<I>: the listeners of a component's nested Callback interface. It never owns them:
// it keeps Refs and skips listeners that are gone. Delivery runs in registration order.
//
// Changes during a delivery: a listener removed before its turn is not called; a listener added
// during a delivery is first called by the next one (so a listener that registers others cannot
// make a delivery run forever); nobody is called twice for one delivery unless registered twice.
#include <cstddef>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

template <typename I>
class CallbackList {
public:
    // Appends the listener (duplicates allowed, as most reporters do).
    void add(I* listener) {
        if (listener) entries_.push_back(Entry{Ref<I>(listener), listener});
    }
    // Appends the listener unless it is already registered.
    void addUnique(I* listener) {
        if (!contains(listener)) add(listener);
    }
    // Removes the first registration of the listener.
    void remove(I* listener) {
        for (Entry& entry : entries_) {
            if (entry.listener == listener && entry.live()) {
                entry.listener = nullptr;
                break;
            }
        }
        compactIfIdle();
    }
    bool contains(const I* listener) const {
        for (const Entry& entry : entries_) {
            if (entry.listener == listener && entry.live()) return true;
        }
        return false;
    }
    void clear() {
        for (Entry& entry : entries_) entry.listener = nullptr;
        compactIfIdle();
    }
    // Live listeners.
    size_t size() const {
        size_t count = 0;
        for (const Entry& entry : entries_) count += entry.live() ? 1 : 0;
        return count;
    }
    bool empty() const { return size() == 0; }

    // Calls deliver(listener) for each live listener registered when the delivery began.
    template <typename F>
    void notify(F&& deliver) {
        ++depth_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].live()) continue;
            deliver(*entries_[i].listener);
        }
        --depth_;
        compactIfIdle();
    }

private:
    struct Entry {
        Ref<I> ref;
        I* listener;  // nullptr once removed
        bool live() const { return listener && ref.get() == listener; }
    };

    void compactIfIdle() {
        if (depth_ > 0) return;
        size_t kept = 0;
        for (Entry& entry : entries_) {
            if (entry.live()) entries_[kept++] = entry;
        }
        entries_.resize(kept, Entry{Ref<I>(), nullptr});
    }

    std::vector<Entry> entries_;
    int depth_ = 0;
};

}  // namespace engine
