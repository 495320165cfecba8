/*
 * Passes a trigger volume's contacts on to its listeners, filtered by layer. The three trigger
 * messages meet in report, which updates the list of objects inside before it calls anyone, so a
 * listener reads the contents as they are after the contact. Listeners may register or remove
 * others while being called, so delivering_ holds back the clean-up of the listener lists until no
 * report is running. objectsInside_ and collidersInside_ are parallel: an index must mean the same
 * entry in both, so they grow and shrink together.
 */
#include "game/physics/layer_probe.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/error_boundary.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"

namespace game {

void LayerProbe::declareFields(engine::Fields<LayerProbe>& f) {
    f.field("layerMask", &LayerProbe::layerMask)
        .field("keepListOfObjectsInside", &LayerProbe::keepListOfObjectsInside)
        .field("invokeEvents", &LayerProbe::invokeEvents)
        .field("probeEnterEvent", &LayerProbe::probeEnterEvent)
        .field("probeStayEvent", &LayerProbe::probeStayEvent)
        .field("probeExitEvent", &LayerProbe::probeExitEvent);
}

// A registration blocks a second one while its listener is alive. A new listener at a destroyed
// one's address does not match the dead entry and is added.
void LayerProbe::registerCallback(Callback* listener) {
    if (!listener) return;
    for (const Registration& registration : callbacks_) {
        if (registration.listener == listener && registration.live()) return;
    }
    callbacks_.push_back(Registration{engine::Ref<Callback>(listener), listener});
}

// setCallback adds a listener and replaces none, so after setting A and then B this still answers
// A for as long as A lives.
LayerProbe::Callback* LayerProbe::callback() const {
    for (const Registration& registration : callbacks_) {
        if (registration.live()) return registration.listener;
    }
    return nullptr;
}

LayerProbe::ListenerId LayerProbe::onEnter(Listener listener, const engine::Object* owner) {
    return add(enterListeners_, std::move(listener), owner);
}
LayerProbe::ListenerId LayerProbe::onStay(Listener listener, const engine::Object* owner) {
    return add(stayListeners_, std::move(listener), owner);
}
LayerProbe::ListenerId LayerProbe::onExit(Listener listener, const engine::Object* owner) {
    return add(exitListeners_, std::move(listener), owner);
}

// Ids start at 1, which leaves 0 to say that an empty function was not added. The const_cast
// serves Ref's constructor; the owner is just tested for being alive.
LayerProbe::ListenerId LayerProbe::add(std::vector<FunctionListener>& list, Listener listener,
                                       const engine::Object* owner) {
    if (!listener) return 0;
    const ListenerId id = nextListenerId_++;
    list.push_back(FunctionListener{id, std::move(listener),
                                    engine::Ref<engine::Object>(const_cast<engine::Object*>(owner))});
    return id;
}

// Clears the function but leaves the entry in place while report may be walking the list by index:
// erasing would move a later listener into a place already passed, and it would miss the contact.
void LayerProbe::remove(std::vector<FunctionListener>& list, ListenerId id) {
    for (FunctionListener& entry : list) {
        if (entry.id == id) entry.call = nullptr;  // dropped for good by the next compaction
    }
    if (delivering_ == 0) compact(list);
}

void LayerProbe::compact(std::vector<FunctionListener>& list) {
    std::erase_if(list, [](const FunctionListener& entry) { return !entry.live(); });
}

// A layerMask of 0 accepts no collider. A switched-off probe refuses exits as well, so its list
// can keep an entry whose collider has left.
bool LayerProbe::accepts(const engine::Collider& other) const {
    return enabled() && (engine::Layers::bit(other.gameObject().layer()) & layerMask) != 0;
}

void LayerProbe::onTriggerEnter(engine::Collider& other) { report(Message::Enter, other); }
void LayerProbe::onTriggerStay(engine::Collider& other) { report(Message::Stay, other); }
void LayerProbe::onTriggerExit(engine::Collider& other) { report(Message::Exit, other); }

void LayerProbe::report(Message message, engine::Collider& other) {
    if (!accepts(other)) return;
    const engine::Ref<engine::Collider> otherRef(&other);
    engine::GameObject& otherObject = other.gameObject();
    // Comes before the listeners: LayerProbeGroup reads objectsInside() from its callback and must
    // find the entering object there.
    updateList(message, other);

    // Each listener runs inside its own error boundary: one faulty listener must not keep the
    // others from hearing about the collider. A listener may destroy the collider: then stop.
    ++delivering_;
    for (size_t i = 0; i < callbacks_.size() && otherRef; ++i) {  // count re-read: late registrations join
        // A copy, because a listener that registers another one can make callbacks_ reallocate
        // during the call.
        const Registration registration = callbacks_[i];
        if (!registration.live()) continue;
        engine::guarded("LayerProbe callback", &gameObject(), [&] {
            switch (message) {
                case Message::Enter: registration.listener->onProbeEnter(*this, other); break;
                case Message::Stay: registration.listener->onProbeStay(*this, other); break;
                case Message::Exit: registration.listener->onProbeExit(*this, other); break;
            }
        });
    }
    std::vector<FunctionListener>& functions =
        message == Message::Enter ? enterListeners_ : (message == Message::Stay ? stayListeners_ : exitListeners_);
    const size_t count = functions.size();
    for (size_t i = 0; i < count && otherRef; ++i) {
        if (!functions[i].live()) continue;
        const Listener call = functions[i].call;  // the list may grow under us
        engine::guarded("LayerProbe listener", &gameObject(), [&] { call(other); });
    }
    --delivering_;
    // delivering_ counts depth: when a listener sets off another report on this probe, the inner
    // one leaves the lists alone, as the outer loops still hold indexes into them.
    if (delivering_ == 0) {
        compact(enterListeners_);
        compact(stayListeners_);
        compact(exitListeners_);
        std::erase_if(callbacks_, [](const Registration& registration) { return !registration.live(); });
    }

    if (!invokeEvents || !otherRef) return;
    switch (message) {
        case Message::Enter: probeEnterEvent.invoke(&otherObject); break;
        case Message::Stay: probeStayEvent.invoke(&otherObject); break;
        case Message::Exit: probeExitEvent.invoke(&otherObject); break;
    }
}

// With objects A, A, B entered by colliders a1, a2, b1, the exit of a2 removes index 1 from both
// lists. An exit of A by an unlisted collider falls back to A's first entry, index 0.
void LayerProbe::updateList(Message message, engine::Collider& other) {
    if (!keepListOfObjectsInside || message == Message::Stay) return;
    engine::GameObject* object = &other.gameObject();
    // The entry of this very collider, else (for an exit) the first entry of its object.
    auto entry = std::find(collidersInside_.begin(), collidersInside_.end(), &other);
    if (message == Message::Enter) {
        if (entry != collidersInside_.end()) return;  // its exit was missed: it is still listed once
        objectsInside_.emplace_back(object);
        collidersInside_.emplace_back(&other);
        return;
    }
    if (entry == collidersInside_.end()) {
        auto sameObject = std::find(objectsInside_.begin(), objectsInside_.end(), object);
        if (sameObject == objectsInside_.end()) return;
        entry = collidersInside_.begin() + (sameObject - objectsInside_.begin());
    }
    const auto index = entry - collidersInside_.begin();
    objectsInside_.erase(objectsInside_.begin() + index);
    collidersInside_.erase(entry);
}

void LayerProbe::update() {
    if (keepListOfObjectsInside) dropDeadEntries();
}

void LayerProbe::dropDeadEntries() {
    // Walks from the front, re-testing the entry that moves into a removed place.
    for (size_t i = 0; i < objectsInside_.size();) {
        const engine::GameObject* object = objectsInside_[i].get();
        // An object that lives on without its collider is gone too. Once dropped, an entry comes
        // back only through a new enter.
        const bool gone = !object || !object->activeInHierarchy() || !collidersInside_[i];
        if (!gone) {
            ++i;
            continue;
        }
        objectsInside_.erase(objectsInside_.begin() + static_cast<std::ptrdiff_t>(i));
        collidersInside_.erase(collidersInside_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace game
