#pragma once
// A list of actions set up in the level data, run in list order with the same arguments.
// Each action names the object it acts on; actions whose object is gone are skipped, and an
// action that throws stops only itself.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/error_boundary.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

template <typename... Args>
class ActionList {
public:
    struct Action {
        Ref<Object> target;  // empty for actions that act on nothing in the scene
        std::string label;   // "Object.operation", for error messages
        std::function<void(Args...)> call;
    };

    void add(Object* target, std::string label, std::function<void(Args...)> call) {
        actions_.push_back(Action{Ref<Object>(target), std::move(label), std::move(call)});
    }
    void add(std::function<void(Args...)> call) { actions_.push_back(Action{{}, {}, std::move(call)}); }

    void invoke(Args... args) const {
        for (const Action& action : actions_) {
            if (action.target.wasSet() && !action.target) continue;
            guarded(action.label.empty() ? std::string_view("action") : std::string_view(action.label),
                    contextOf(action.target.get()), [&] { action.call(args...); });
        }
    }

    const std::vector<Action>& actions() const { return actions_; }
    bool empty() const { return actions_.empty(); }
    void clear() { actions_.clear(); }

private:
    static const GameObject* contextOf(Object* target) {
        if (auto* object = dynamic_cast<GameObject*>(target)) return object;
        if (auto* component = dynamic_cast<Component*>(target)) return &component->gameObject();
        return nullptr;
    }
    std::vector<Action> actions_;
};

}  // namespace engine
