#pragma once
// A button: a press (a touch that goes down and comes up over it, see EventSystem, or click())
// runs its onClick listeners when it is interactable.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/action_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace engine {

class Button final : public Component {
public:
    // What a press runs: the level data's actions first, then the listeners added at run time,
    // each in the order added. A listener added during a delivery is first called by the next
    // one; removeAllListeners during a delivery also stops the listeners not yet reached.
    // Every call runs inside the error boundary, so one that throws stops only itself.
    class ClickEvent {
    public:
        explicit ClickEvent(ActionList<>& actions) : actions_(actions) {}
        ClickEvent(const ClickEvent&) = delete;
        ClickEvent& operator=(const ClickEvent&) = delete;

        void addListener(std::function<void()> listener);
        // Removes the run-time listeners; the level data's actions stay.
        void removeAllListeners();
        size_t listenerCount() const { return listeners_.size(); }
        ActionList<>& actions() { return actions_; }
        // Runs everything now, whatever the button's state; `context` names the object in error lines.
        void invoke(const GameObject* context = nullptr);

    private:
        struct Listener {
            std::function<void()> call;
            bool removed = false;
        };
        std::vector<std::shared_ptr<Listener>> listeners_;
        ActionList<>& actions_;  // the button's level-data actions
    };

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    // interactable, active and enabled, and every group above lets it be touched.
    bool isInteractable() const;
    ClickEvent& onClick() { return onClick_; }

    // A press: runs onClick when the button is interactable; answers whether it ran.
    bool click();

    // The graphic that shows the button's state (the backend may tint it), or nullptr.
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void setTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

    template <typename F>
    static void declareFields(F& f) {
        f.field("interactable", &Button::interactable_)
            .field("targetGraphic", &Button::targetGraphic_)
            .field("onClick", &Button::onClickActions_);
    }

private:
    bool interactable_ = true;
    ActionList<> onClickActions_;
    ClickEvent onClick_{onClickActions_};
    Ref<Graphic> targetGraphic_;
};

}  // namespace engine
