/*
 * Sits between an input source and its reader, passing events through while keeping each one with
 * the time of its poll. The recording, together with the frame steps, can then be written out as
 * JSON text in the scripted-input format.
 */
#include "engine/input/input_recorder.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// An array keeps the order x, then y: (1.5, 2.5) becomes [1.5, 2.5].
Json position(Vector2 p) { return Json::array({p.x, p.y}); }

// One event in the scripted-input format, at `time`.
Json eventJson(const InputEvent& event, double time) {
    using Type = InputEvent::Type;
    // Starts as null and becomes an object at the first key; ordered_json keeps keys in the order
    // they are assigned.
    Json out;
    auto finger = [&](const char* type) {
        out["type"] = type;
        out["time"] = time;
        out["finger"] = event.finger;
        out["position"] = position(event.position);
    };
    // A move carries no button, so the flag leaves that key out.
    auto mouse = [&](const char* type, bool button) {
        out["type"] = type;
        out["time"] = time;
        if (button) out["button"] = event.button;
        out["position"] = position(event.position);
    };
    switch (event.type) {
        case Type::FingerDown: finger("touchDown"); break;
        case Type::FingerMove: finger("touchMove"); break;
        case Type::FingerUp: finger("touchUp"); break;
        case Type::FingerCancel: finger("touchCancel"); break;
        case Type::MouseButtonDown: mouse("mouseDown", true); break;
        case Type::MouseButtonUp: mouse("mouseUp", true); break;
        case Type::MouseMove: mouse("mouseMove", false); break;
        case Type::KeyDown:
        case Type::KeyUp:
            out["type"] = event.type == Type::KeyDown ? "keyDown" : "keyUp";
            out["time"] = time;
            out["key"] = std::string(keyName(event.key));
            break;
        case Type::ScreenSize:
            out["type"] = "screenSize";
            out["time"] = time;
            out["width"] = event.width;
            out["height"] = event.height;
            break;
        case Type::Devices:
            out["type"] = "devices";
            out["time"] = time;
            out["touch"] = event.touchSupported;
            out["mouse"] = event.mousePresent;
            break;
    }
    return out;
}

}  // namespace

// Only entries from `first` on are recorded, since the caller may pass a list that already holds
// events: with 2 present and 3 added, indices 2 to 4 are kept. All events of one poll share its
// time. Without a source nothing is added or recorded.
void InputRecorder::poll(double unscaledTime, InputEvents& out) {
    if (!source_) return;
    const size_t first = out.size();
    source_->poll(unscaledTime, out);
    for (size_t i = first; i < out.size(); ++i) events_.push_back({unscaledTime, out[i]});
}

std::string InputRecorder::json() const {
    Json root;
    // JSON numbers are written with as many digits as it takes to read the same double back, so
    // steps (floats, exact in a double) and times come back bit for bit.
    Json steps = Json::array();
    for (float step : frameSteps_) steps.push_back(static_cast<double>(step));
    root["frameSteps"] = std::move(steps);
    // Starting from an explicit array makes an empty recording write [] rather than null.
    Json events = Json::array();
    for (const Recorded& recorded : events_) events.push_back(eventJson(recorded.event, recorded.time));
    root["events"] = std::move(events);
    // Indents by one space per level. The recording is not cleared, so a later call returns it all
    // again with whatever was added since.
    return root.dump(1) + "\n";
}

}  // namespace engine
