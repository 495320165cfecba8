#pragma once
// LayerProbe: sits on a trigger volume and tells its listeners which colliders of chosen layers
// enter it, stay in it (once per physics step) and leave it. Optionally it keeps the list of the
// scene objects inside, one entry per collider inside (an object with two colliders inside is
// listed twice).
//
// For each trigger report, only while the probe is enabled and the other collider's layer is in
// `layerMask`, in this order:
//   1. the list: an enter appends the other's object, an exit removes its entry;
//   2. every registered Callback, in registration order (one registered during this pass is
//      called in the same pass);
//   3. the function listeners, in the order they were added (one added during the pass waits for
//      the next report, one removed before its turn is not called);
//   4. with `invokeEvents`, the level-data event with the other's object.
//
// Each frame the list drops the objects that were destroyed or deactivated (no exit is reported
// for them), and entries whose collider was destroyed. A collider that enters again without its
// exit having been seen (the exit came while the probe was switched off) keeps its one entry.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/foundation/object_event.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class LayerProbe : public engine::Component {
public:
    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void onProbeEnter(LayerProbe& probe, engine::Collider& other) = 0;
        virtual void onProbeStay(LayerProbe& probe, engine::Collider& other) = 0;
        virtual void onProbeExit(LayerProbe& probe, engine::Collider& other) = 0;
    };

    using Listener = std::function<void(engine::Collider&)>;
    using ListenerId = uint32_t;

    // Settings (level data).
    uint32_t layerMask = 0;
    bool keepListOfObjectsInside = false;
    bool invokeEvents = true;
    ObjectEvent probeEnterEvent;
    ObjectEvent probeStayEvent;
    ObjectEvent probeExitEvent;

    // Adds the listener once; registering it again does nothing. Listeners can't be removed: one
    // that is gone is skipped.
    void registerCallback(Callback* listener);
    // The first live registered listener, or none; setting is registerCallback.
    Callback* callback() const;
    void setCallback(Callback* listener) { registerCallback(listener); }
    uint32_t getLayerMask() const { return layerMask; }

    // The objects inside (absent unless keepListOfObjectsInside). Entries may be gone or inactive
    // until the probe's next frame: readers check what they take.
    const std::vector<engine::Ref<engine::GameObject>>* objectsInside() const {
        return keepListOfObjectsInside ? &objectsInside_ : nullptr;
    }

    // Function listeners. With an `owner`, the listener is dropped once the owner is gone, so a
    // destroyed component's function is never called.
    ListenerId onEnter(Listener listener, const engine::Object* owner = nullptr);
    ListenerId onStay(Listener listener, const engine::Object* owner = nullptr);
    ListenerId onExit(Listener listener, const engine::Object* owner = nullptr);
    void removeOnEnter(ListenerId id) { remove(enterListeners_, id); }
    void removeOnStay(ListenerId id) { remove(stayListeners_, id); }
    void removeOnExit(ListenerId id) { remove(exitListeners_, id); }

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void declareFields(engine::Fields<LayerProbe>& f);

private:
    enum class Message { Enter, Stay, Exit };

    struct Registration {
        engine::Ref<Callback> ref;
        Callback* listener;
        bool live() const { return ref.get() == listener; }
    };
    struct FunctionListener {
        ListenerId id;
        Listener call;
        engine::Ref<engine::Object> owner;  // empty: lives as long as the probe
        bool live() const { return call && (!owner.wasSet() || owner); }
    };

    bool accepts(const engine::Collider& other) const;
    void report(Message message, engine::Collider& other);
    void updateList(Message message, engine::Collider& other);
    void dropDeadEntries();
    ListenerId add(std::vector<FunctionListener>& list, Listener listener, const engine::Object* owner);
    void remove(std::vector<FunctionListener>& list, ListenerId id);
    static void compact(std::vector<FunctionListener>& list);

    std::vector<Registration> callbacks_;
    std::vector<FunctionListener> enterListeners_;
    std::vector<FunctionListener> stayListeners_;
    std::vector<FunctionListener> exitListeners_;
    ListenerId nextListenerId_ = 1;
    int delivering_ = 0;
    // The list and, entry for entry, the collider each object entered with.
    std::vector<engine::Ref<engine::GameObject>> objectsInside_;
    std::vector<engine::Ref<engine::Collider>> collidersInside_;
};

}  // namespace game
