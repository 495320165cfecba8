#pragma once
// SceneChangeHandlers: the scene changer's class-wide change notification (ChangeScene::
// onChangeScene), kept here so that components below the scene flow (the touch movement) can
// listen without depending on it. Each handler gets the target scene's name and answers whether
// the change may go ahead; with several, the last answer counts.
//
// A handler belongs to the component that added it and lives as long as that component: one
// whose owner is gone is never called and is dropped, so the handlers of an unloaded scene can
// neither pile up nor dangle. Handlers added during a notification are first called by the next
// one; one removed during it is not called after its removal.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class SceneChangeHandlers {
public:
    using Handler = std::function<bool(const std::string& sceneName)>;

    // Answers an id for remove.
    int add(engine::Component& owner, Handler handler);
    void remove(int id);
    // Live handlers.
    size_t size() const;
    // Nothing when no live handler is registered, else the last handler's answer.
    std::optional<bool> raise(const std::string& sceneName);

private:
    struct Entry {
        int id;
        engine::Ref<engine::Component> owner;
        Handler handler;
    };
    void prune();

    std::vector<Entry> entries_;
    int nextId_ = 1;
    int depth_ = 0;
};

// The one notification of the process.
SceneChangeHandlers& sceneChangeHandlers();

}  // namespace game
