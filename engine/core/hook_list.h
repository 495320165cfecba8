#pragma once
// The components visited for one hook, in the order they joined. Removal leaves a hole (so a
// list being walked is never disturbed) and holes are closed once per frame.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class HookList {
public:
    explicit HookList(int which) : which_(which) {}

    void add(Component& component) {
        if (component.listIndex_[which_] >= 0) return;
        component.listIndex_[which_] = static_cast<int32_t>(items_.size());
        items_.push_back(&component);
    }
    void remove(Component& component) {
        int32_t index = component.listIndex_[which_];
        if (index < 0) return;
        items_[static_cast<size_t>(index)] = nullptr;
        component.listIndex_[which_] = -1;
        ++holes_;
    }
    void compact() {
        if (holes_ == 0) return;
        size_t kept = 0;
        for (Component* component : items_) {
            if (!component) continue;
            component->listIndex_[which_] = static_cast<int32_t>(kept);
            items_[kept++] = component;
        }
        items_.resize(kept);
        holes_ = 0;
    }
    // Calls `visit` for every component in the list when the walk began; later joiners wait a pass.
    template <typename F>
    void forEach(F&& visit) {
        const size_t count = items_.size();
        Component* const* items = items_.data();
        for (size_t i = 0; i < count; ++i) {
            // Components live apart in memory; fetching a few ahead hides most of the wait.
            if (i + kPrefetchDistance < count) __builtin_prefetch(items[i + kPrefetchDistance]);
            if (Component* component = items[i]) visit(*component);
            items = items_.data();  // a visit may add to the list and move it
        }
    }
    size_t size() const { return items_.size() - holes_; }

private:
    static constexpr size_t kPrefetchDistance = 32;
    std::vector<Component*> items_;
    size_t holes_ = 0;
    int which_;
};

}  // namespace engine
