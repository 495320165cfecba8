#pragma once
// The live components of one kind (cameras, renderers, lights, particle systems, canvases), for
// the drawing backend and for queries such as Camera::main. Components join in onEnable and leave
// in onDisable; entries are Refs, so a component freed without a disable call (an engine torn
// down whole) is skipped, never touched. Only components of the running engine are reported.
#include <cstddef>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace engine {

template <typename T>
class ComponentRegistry {
public:
    void add(T* component) {
        if (!component || contains(component)) return;
        compact();
        entries_.emplace_back(component);
    }
    void remove(T* component) {
        for (Ref<T>& entry : entries_) {
            if (entry.get() == component) {
                entry = Ref<T>();
                break;
            }
        }
        compact();
    }
    bool contains(const T* component) const {
        for (const Ref<T>& entry : entries_) {
            if (entry.get() == component) return true;
        }
        return false;
    }

    // Members of the running engine, in the order they joined. A snapshot: members may join or
    // leave while the caller walks it (leavers stay in the snapshot, so check alive() if it matters).
    std::vector<T*> live() const {
        std::vector<T*> out;
        liveInto(out);
        return out;
    }
    // The same snapshot into `out` (cleared first), so a caller drawing every frame reuses its storage.
    void liveInto(std::vector<T*>& out) const {
        out.clear();
        if (!Engine::hasCurrent()) return;
        const Engine* running = &Engine::current();
        for (const Ref<T>& entry : entries_) {
            T* component = entry.get();
            if (component && &component->gameObject().engine() == running) out.push_back(component);
        }
    }

private:
    void compact() {
        std::erase_if(entries_, [](const Ref<T>& entry) { return !entry; });
    }

    std::vector<Ref<T>> entries_;
};

}  // namespace engine
