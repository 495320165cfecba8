/*
 * Keeps a list of owned callbacks that may change while it is being called. Removal blanks an
 * entry first, and prune erases blank or ownerless entries only when no raise is running, so the
 * indexes in raise stay valid.
 */
#include "game/foundation/scene_change_handlers.h"

#include <algorithm>

namespace game {

SceneChangeHandlers& sceneChangeHandlers() {
    static SceneChangeHandlers handlers;
    return handlers;
}

int SceneChangeHandlers::add(engine::Component& owner, Handler handler) {
    prune();
    entries_.push_back(Entry{nextId_, engine::Ref<engine::Component>(&owner), std::move(handler)});
    return nextId_++;
}

void SceneChangeHandlers::remove(int id) {
    for (Entry& entry : entries_) {
        if (entry.id == id) entry.handler = nullptr;
    }
    prune();
}

size_t SceneChangeHandlers::size() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handler && e.owner.get(); }));
}

std::optional<bool> SceneChangeHandlers::raise(const std::string& sceneName) {
    std::optional<bool> answer;
    // A counter rather than a flag, because a handler may call raise again; only the outermost
    // call lets prune erase.
    ++depth_;
    // Fixed before the loop, so entries appended by a handler wait for the next raise.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!entries_[i].handler || !entries_[i].owner.get()) continue;
        // A copy: the handler may add handlers, which can move the list.
        Handler handler = entries_[i].handler;
        answer = handler(sceneName);
    }
    --depth_;
    prune();
    return answer;
}

void SceneChangeHandlers::prune() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.handler || !e.owner.get(); });
}

}  // namespace game
