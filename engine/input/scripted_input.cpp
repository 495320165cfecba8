/*
 * Keeps a sorted timeline of input events, hands out the due ones at each poll, and builds such a
 * timeline from JSON text. The builder methods all end in add; poll walks the list with a cursor
 * and works out the moves of running swipes, which are not in the list. Loading parses the text
 * with a handler that remembers its place, checks the top level and turns each event object into a
 * builder call. A bad field throws ScriptError, which parseScriptedInput catches and returns as
 * error text.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/platform/files.h"

namespace engine {
namespace {

// Times this close to a frame's time count as reached: sums of 1/60 land a hair below their mark.
constexpr double kTimeTolerance = 1e-9;

// An event at 0.5 is reached by a clock of 0.4999999999 but not by 0.499. Events and swipes share
// this test, so a swipe's flags change in the poll that delivers its down or up.
bool due(double eventTime, double now) { return eventTime <= now + kTimeTolerance; }

}  // namespace

// --- building ---

ScriptedInput& ScriptedInput::add(double time, const InputEvent& event) {
    // The growing added_ ranks a new event after those with the same time: with events at 0.5 and
    // 1.0, another at 0.5 goes to index 1.
    Timed timed{time, added_++, event};
    auto position = std::upper_bound(events_.begin(), events_.end(), timed, [](const Timed& a, const Timed& b) {
        return a.time < b.time || (a.time == b.time && a.order < b.order);
    });
    // An event added while playing, with a time already passed, goes out at the next poll.
    auto earliest = events_.begin() + static_cast<std::ptrdiff_t>(next_);
    // Inserting before the cursor would shift the list under it: the event delivered last would go
    // out twice, and the new one would be passed over.
    if (position < earliest) position = earliest;
    events_.insert(position, timed);
    return *this;
}

ScriptedInput& ScriptedInput::touchDown(double time, int finger, Vector2 position) {
    return add(time, InputEvent::fingerDown(finger, position));
}
ScriptedInput& ScriptedInput::touchMove(double time, int finger, Vector2 position) {
    return add(time, InputEvent::fingerMove(finger, position));
}
ScriptedInput& ScriptedInput::touchUp(double time, int finger, Vector2 position) {
    return add(time, InputEvent::fingerUp(finger, position));
}
ScriptedInput& ScriptedInput::touchCancel(double time, int finger, Vector2 position) {
    return add(time, InputEvent::fingerCancel(finger, position));
}

ScriptedInput& ScriptedInput::swipe(double startTime, double duration, Vector2 from, Vector2 to, int finger) {
    // A negative duration counts as 0; down and up then share one time, and the order of adding
    // keeps the down first.
    duration = std::max(duration, 0.0);
    // Only the down and the up join the timeline. poll computes the moves from this record, since
    // their number and places depend on the frame times.
    swipes_.push_back(Swipe{startTime, duration, from, to, finger, false, false});
    add(startTime, InputEvent::fingerDown(finger, from));
    return add(startTime + duration, InputEvent::fingerUp(finger, to));
}

ScriptedInput& ScriptedInput::tap(double time, Vector2 position, int finger, double duration) {
    add(time, InputEvent::fingerDown(finger, position));
    return add(time + std::max(duration, 0.0), InputEvent::fingerUp(finger, position));
}

ScriptedInput& ScriptedInput::mouseDown(double time, int button, Vector2 position) {
    return add(time, InputEvent::mouseButtonDown(button, position));
}
ScriptedInput& ScriptedInput::mouseUp(double time, int button, Vector2 position) {
    return add(time, InputEvent::mouseButtonUp(button, position));
}
ScriptedInput& ScriptedInput::mouseMove(double time, Vector2 position) {
    return add(time, InputEvent::mouseMove(position));
}
ScriptedInput& ScriptedInput::keyDown(double time, Key key) { return add(time, InputEvent::keyDown(key)); }
ScriptedInput& ScriptedInput::keyUp(double time, Key key) { return add(time, InputEvent::keyUp(key)); }
ScriptedInput& ScriptedInput::screenSize(double time, int width, int height) {
    return add(time, InputEvent::screenSize(width, height));
}
ScriptedInput& ScriptedInput::devices(double time, bool touchSupported, bool mousePresent) {
    return add(time, InputEvent::devices(touchSupported, mousePresent));
}

// --- playing ---

void ScriptedInput::poll(double unscaledTime, InputEvents& out) {
    // Delivered events stay in the list and only the cursor advances, which lets rewind play them
    // again.
    while (next_ < events_.size() && due(events_[next_].time, unscaledTime)) {
        out.push_back(events_[next_].event);
        ++next_;
    }
    for (Swipe& swipe : swipes_) {
        if (swipe.up) continue;
        const bool upDue = due(swipe.start + swipe.duration, unscaledTime);
        // Frames strictly between the down and the up move the finger to where it is due now.
        if (swipe.down && !upDue) {
            // A swipe from x 100 to 600 that starts at 1.0 and lasts 0.25 s has progress 0.4 at
            // 1.1, so the move goes to x 300. A duration of 0 never divides here: start and end
            // fall due in the same poll, which sets both flags.
            const double progress = (unscaledTime - swipe.start) / swipe.duration;
            out.push_back(InputEvent::fingerMove(
                swipe.finger, Vector2::lerp(swipe.from, swipe.to, static_cast<float>(progress))));
        }
        // Set after the move above, so the poll that delivers the down sends no move with it. A
        // frame that passes both ends sets both flags, and the swipe goes out as a down and an up
        // alone.
        if (due(swipe.start, unscaledTime)) swipe.down = true;
        if (upDue) swipe.up = true;
    }
}

// Swipes need no test of their own, as the last event of each, the up, is in the list.
bool ScriptedInput::finished() const { return next_ >= events_.size(); }

// The swipe flags must be reset with the cursor: with up still set, poll would replay the down and
// the up without the moves between them.
void ScriptedInput::rewind() {
    next_ = 0;
    for (Swipe& swipe : swipes_) swipe.down = swipe.up = false;
}

// --- loading ---

namespace {

using Json = nlohmann::json;

struct ScriptError {
    std::string text;
};

// Reads the fields of one event, naming the event and the field in every complaint.
class EventReader {
public:
    EventReader(const Json& event, std::string where) : event_(event), where_(std::move(where)) {}

    // Notes the name as used for finish to compare. When the field is missing, fail throws, so the
    // iterator is valid at the return.
    const Json& field(const char* name) {
        used_.push_back(name);
        auto it = event_.find(name);
        if (it == event_.end()) fail("missing field \"" + std::string(name) + "\"");
        return *it;
    }
    bool has(const char* name) const { return event_.contains(name); }

    double time(const char* name) {
        const Json& value = field(name);
        if (!value.is_number()) fail(mustBe(name, "a number of seconds"));
        double seconds = value.get<double>();
        if (!std::isfinite(seconds) || seconds < 0) fail(mustBe(name, "a time of 0 or more seconds"));
        return seconds;
    }
    int integer(const char* name, int minimum = std::numeric_limits<int>::min(),
                int maximum = std::numeric_limits<int>::max()) {
        const Json& value = field(name);
        if (!value.is_number_integer()) fail(mustBe(name, "a whole number"));
        std::int64_t number = 0;
        bool inRange = true;
        // Compared while still unsigned: 18446744073709551615 converted to signed first would
        // become -1 and could pass the range check below.
        if (value.is_number_unsigned()) {
            auto unsignedNumber = value.get<std::uint64_t>();
            inRange = unsignedNumber <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
            number = inRange ? static_cast<std::int64_t>(unsignedNumber) : 0;
        } else {
            number = value.get<std::int64_t>();
        }
        if (!inRange || number < minimum || number > maximum) {
            fail(mustBe(name, "a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum)));
        }
        return static_cast<int>(number);
    }
    Vector2 position(const char* name) {
        const Json& value = field(name);
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            fail(mustBe(name, "[x, y]"));
        }
        // Checked as doubles: narrowing a number beyond the float range is undefined.
        const double x = value[0].get<double>();
        const double y = value[1].get<double>();
        constexpr double kLargest = std::numeric_limits<float>::max();
        // Written as a negated <= so that a NaN is refused as well. 1e39 fits a double but fails
        // here.
        if (!(std::fabs(x) <= kLargest && std::fabs(y) <= kLargest)) {
            fail(mustBe(name, "[x, y] with finite numbers of at most 3.4e38 in size"));
        }
        return Vector2{static_cast<float>(x), static_cast<float>(y)};
    }
    bool boolean(const char* name) {
        const Json& value = field(name);
        if (!value.is_boolean()) fail(mustBe(name, "true or false"));
        return value.get<bool>();
    }
    Key key(const char* name) {
        const Json& value = field(name);
        if (!value.is_string()) fail(mustBe(name, "a key name"));
        auto key = keyFromName(value.get<std::string>());
        if (!key) fail("field \"" + std::string(name) + "\": unknown key \"" + value.get<std::string>() + "\"");
        return *key;
    }
    // Every field of the event must have been read.
    void finish() const {
        // Call it after the last read, because it compares the event's fields with the names noted
        // so far. A misspelt optional field, which has reports as absent, is caught here instead
        // of silently becoming 0.
        for (auto it = event_.begin(); it != event_.end(); ++it) {
            if (std::find(used_.begin(), used_.end(), it.key()) == used_.end()) {
                fail("unknown field \"" + it.key() + "\"");
            }
        }
    }
    [[noreturn]] void fail(const std::string& text) const { throw ScriptError{where_ + ": " + text}; }

private:
    static std::string mustBe(const char* name, const std::string& what) {
        return "field \"" + std::string(name) + "\" must be " + what;
    }

    const Json& event_;
    std::string where_;
    std::vector<std::string> used_;
};

// Each branch reads its fields before it calls the builder, so a bad value adds nothing. An extra
// field shows only in finish, after the event was added; the caller then drops the whole script.
void readEvent(EventReader& read, const std::string& type, ScriptedInput& script) {
    constexpr int kNoLimit = std::numeric_limits<int>::max();
    if (type == "touchDown" || type == "touchMove" || type == "touchUp" || type == "touchCancel") {
        double time = read.time("time");
        int finger = read.integer("finger");
        Vector2 position = read.position("position");
        if (type == "touchDown") script.touchDown(time, finger, position);
        if (type == "touchMove") script.touchMove(time, finger, position);
        if (type == "touchUp") script.touchUp(time, finger, position);
        if (type == "touchCancel") script.touchCancel(time, finger, position);
    } else if (type == "tap") {
        double time = read.time("time");
        Vector2 position = read.position("position");
        int finger = read.has("finger") ? read.integer("finger") : 0;
        double duration = read.has("duration") ? read.time("duration") : 0.0;
        // Two finite times can add up to infinity, as 1e308 and 1e308 do. Such an end would never
        // be due, so the finger would stay down and finished would stay false.
        if (!std::isfinite(time + duration)) read.fail("field \"duration\": the tap would end beyond any time");
        script.tap(time, position, finger, duration);
    } else if (type == "swipe") {
        double time = read.time("time");
        double duration = read.time("duration");
        // The time reader lets 0 through, so it is refused here.
        if (duration <= 0) read.fail("field \"duration\" must be above 0");
        if (!std::isfinite(time + duration)) read.fail("field \"duration\": the swipe would end beyond any time");
        Vector2 from = read.position("from");
        Vector2 to = read.position("to");
        int finger = read.has("finger") ? read.integer("finger") : 0;
        script.swipe(time, duration, from, to, finger);
    } else if (type == "mouseDown" || type == "mouseUp") {
        double time = read.time("time");
        int button = read.integer("button", 0, kMouseButtonCount - 1);
        Vector2 position = read.position("position");
        if (type == "mouseDown") script.mouseDown(time, button, position);
        if (type == "mouseUp") script.mouseUp(time, button, position);
    } else if (type == "mouseMove") {
        double time = read.time("time");
        script.mouseMove(time, read.position("position"));
    } else if (type == "keyDown" || type == "keyUp") {
        double time = read.time("time");
        Key key = read.key("key");
        if (type == "keyDown") script.keyDown(time, key);
        if (type == "keyUp") script.keyUp(time, key);
    } else if (type == "screenSize") {
        double time = read.time("time");
        int width = read.integer("width", 1, kNoLimit);
        int height = read.integer("height", 1, kNoLimit);
        script.screenSize(time, width, height);
    } else if (type == "devices") {
        double time = read.time("time");
        bool touch = read.boolean("touch");
        bool mouse = read.boolean("mouse");
        script.devices(time, touch, mouse);
    } else {
        read.fail("unknown type \"" + type + "\"");
    }
}

// Builds the document while keeping track of where the parser is, so that a fault found while
// reading it (a malformed text, a number beyond a double) names the event and field it is in.
class LocatingParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    // The false turns off exceptions in the base class; a fault of the text shows as sax_parse
    // returning false, with the details kept in fault_.
    explicit LocatingParser(Json& document) : json_sax_dom_parser(document, false) {}

    // These handlers hide the base class's methods of the same name, and sax_parse, a template on
    // the handler's type, calls them directly. Each updates the place first and then lets the base
    // build the value; returning false stops the parse.
    bool null() { return value() && json_sax_dom_parser::null(); }
    bool boolean(bool v) { return value() && json_sax_dom_parser::boolean(v); }
    bool number_integer(Json::number_integer_t v) { return value() && json_sax_dom_parser::number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return value() && json_sax_dom_parser::number_unsigned(v); }
    bool number_float(Json::number_float_t v, const std::string& text) {
        return value() && json_sax_dom_parser::number_float(v, text);
    }
    bool string(std::string& v) { return value() && json_sax_dom_parser::string(v); }
    bool binary(Json::binary_t& v) { return value() && json_sax_dom_parser::binary(v); }
    bool start_object(std::size_t size) { return open(false) && json_sax_dom_parser::start_object(size); }
    bool start_array(std::size_t size) { return open(true) && json_sax_dom_parser::start_array(size); }
    bool end_object() { return close() && json_sax_dom_parser::end_object(); }
    bool end_array() { return close() && json_sax_dom_parser::end_array(); }
    bool key(std::string& name) {
        // The new key's value is still to come, so a fault met before it ends is blamed on this
        // field.
        levels_.back().key = name;
        levels_.back().valueDone = false;
        return json_sax_dom_parser::key(name);
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& exception) {
        fault_ = Fault{location(), position, exception.id == kNumberOverflow, token, reason(exception.what())};
        return false;
    }

    struct Fault {
        std::string where;   // "event 3, field "time": " or empty
        std::optional<std::size_t> byte;  // how far the parser had read, for a fault of the text
        bool numberOverflow = false;
        std::string token;
        std::string what;
    };
    const std::optional<Fault>& fault() const { return fault_; }

private:
    // Scripts are two levels of objects and a position's array; anything far deeper is not one.
    static constexpr std::size_t kMostLevels = 32;

    struct Level {
        bool array = false;
        std::size_t elements = 0;  // arrays: how many have started
        std::string key;           // objects: the last key read
        bool valueDone = false;    // objects: the last key's value has been read whole
    };

    // A value starts (a container) or is read whole (anything else).
    bool value(bool whole = true) {
        if (levels_.empty()) return true;
        // Counted when an element starts, so inside the element at index 2 the count is already 3.
        if (levels_.back().array) ++levels_.back().elements;
        levels_.back().valueDone = whole;
        return true;
    }
    bool close() {
        levels_.pop_back();
        if (!levels_.empty()) levels_.back().valueDone = true;
        return true;
    }
    bool open(bool array) {
        // Must come before the push, since the container is an element or value of its parent. It
        // stays marked as unfinished until close.
        value(false);
        // 32 open containers are accepted and the 33rd is refused. The parser does not call
        // parse_error when a handler returns false, so the fault is stored here.
        if (levels_.size() >= kMostLevels) {
            fault_ = Fault{location(), std::nullopt, false, {}, "nested more than " + std::to_string(kMostLevels) + " levels deep"};
            return false;
        }
        levels_.push_back(Level{array, 0, {}});
        return true;
    }

    // "event 3, field "time": " (or "after field" once its value was read) inside the events
    // array, nothing elsewhere.
    std::string location() const {
        // Level 0 is the root object, level 1 the events array, level 2 one event and level 3 a
        // position's array.
        if (levels_.size() < 2 || levels_[0].array || levels_[0].key != "events" || !levels_[1].array) return {};
        // Inside the third event elements is 3, so the index is 2. Between events the count itself
        // is the index of the next one: after three closed events a fault is placed at event 3.
        const std::size_t index = levels_[1].elements - (levels_.size() > 2 ? 1 : 0);
        std::string text = "event " + std::to_string(index);
        // With a comma missing behind a complete "time": 1, the text reads: event 2, after field
        // "time". While the value is still being read the word after is left out, and before the
        // first key only the event is named.
        if (levels_.size() > 2 && !levels_[2].array && !levels_[2].key.empty()) {
            text += std::string(levels_[2].valueDone && levels_.size() == 3 ? ", after" : ",") + " field \"" +
                    levels_[2].key + "\"";
        }
        return text + ": ";
    }

    // The library's text without its "[json.exception.…] " and "parse error at …: " lead-ins.
    static std::string reason(std::string text) {
        if (text.rfind("[json.exception.", 0) == 0 && text.find("] ") != std::string::npos) {
            text.erase(0, text.find("] ") + 2);
        }
        if (text.rfind("parse error", 0) == 0 && text.find(": ") != std::string::npos) {
            text.erase(0, text.find(": ") + 2);
        }
        return text;
    }

    static constexpr int kNumberOverflow = 406;  // the library's code for a number beyond a double

    std::vector<Level> levels_;
    std::optional<Fault> fault_;
};

// "line L, column C" after the first `offset` bytes of `text`, the way the parser counts them.
std::string lineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? offset : offset - lineStart - 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Parses the script's JSON into `root`; the error text otherwise.
std::optional<std::string> parseScriptJson(std::string_view json, Json& root) {
    // The parser fills root as it goes, so after an error root can hold part of a document and
    // must not be used.
    LocatingParser parser(root);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(json.begin(), json.end(), &parser);
    } catch (const std::exception& error) {  // e.g. out of memory building the document
        return std::string("cannot be read: ") + error.what();
    }
    if (parsed) return std::nullopt;
    const auto& fault = parser.fault();
    if (!fault) return std::string("malformed JSON");
    // Tested before the general message, because an overflow carries a byte position too. Cutting
    // the digits to 40 characters keeps the message short.
    if (fault->numberOverflow) {
        return fault->where + "the number " + fault->token.substr(0, 40) + " at " + lineAndColumn(json, fault->byte.value_or(0)) +
               " is beyond the range of numbers";
    }
    if (!fault->byte) return fault->where + fault->what;
    return fault->where + "malformed JSON at " + lineAndColumn(json, *fault->byte) + ": " + fault->what;
}

}  // namespace

namespace {

// When this returns false, out can already hold the steps before the bad one.
bool readFrameSteps(const Json& steps, std::vector<float>& out) {
    if (!steps.is_array()) return false;
    out.reserve(steps.size());
    for (const Json& step : steps) {
        if (!step.is_number()) return false;
        const double value = step.get<double>();
        if (!(value > 0 && value <= 3600)) return false;  // NaN fails too
        out.push_back(static_cast<float>(value));
    }
    return true;
}

}  // namespace

ScriptedInputLoad parseScriptedInput(std::string_view json, std::string_view sourceName) {
    ScriptedInputLoad result;
    const std::string source(sourceName);
    Json root;
    if (std::optional<std::string> error = parseScriptJson(json, root)) {
        result.error = source + ": " + *error;
        return result;
    }
    // The order of the tests matters: on an object without the field, the non-const operator[]
    // would insert a null value, and on an array or a number it would throw outside the try below.
    if (!root.is_object() || !root.contains("events") || !root["events"].is_array()) {
        result.error = source + ": expected an object with an \"events\" array";
        return result;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        // Refused rather than ignored, so a misspelt "frameSteps" does not load as a script
        // without steps.
        if (it.key() != "events" && it.key() != "frameSteps") {
            result.error = source + ": unknown field \"" + it.key() + "\"";
            return result;
        }
    }
    if (root.contains("frameSteps") && !readFrameSteps(root["frameSteps"], result.frameSteps)) {
        result.error = source + ": \"frameSteps\" must be an array of frame times above 0 and at most 3600 s";
        return result;
    }
    try {
        const Json& events = root["events"];
        for (size_t index = 0; index < events.size(); ++index) {
            const Json& event = events[index];
            const std::string where = source + ": event " + std::to_string(index);
            if (!event.is_object()) throw ScriptError{where + ": expected an object"};
            // The type is checked by hand, before there is a reader, because the reader's prefix
            // contains the type's name.
            auto type = event.find("type");
            if (type == event.end()) throw ScriptError{where + ": missing field \"type\""};
            if (!type->is_string()) throw ScriptError{where + ": field \"type\" must be a text"};
            const std::string typeName = type->get<std::string>();
            // Complaints then read like: session.json: event 3 (tap): missing field "position".
            // The read of "type" that follows is there for finish, which would otherwise call that
            // field unknown.
            EventReader read(event, where + " (" + typeName + ")");
            (void)read.field("type");
            readEvent(read, typeName, result.input);
            read.finish();
        }
    } catch (const ScriptError& error) {
        // Drops the events added before the fault, so a failed load leaves no half-built script in
        // input.
        result.input = ScriptedInput();
        result.error = error.text;
    } catch (const std::exception& error) {  // not expected after the checks above; still no crash
        result.input = ScriptedInput();
        result.error = source + ": " + error.what();
    }
    return result;
}

ScriptedInputLoad loadScriptedInput(const std::filesystem::path& path) {
    // A FIFO, a device or a folder is refused without reading from it; so is a file over the limit.
    ReadFileResult file = readFile(path, kMaxScriptBytes);
    if (!file.ok()) {
        ScriptedInputLoad result;
        result.error = file.error;
        return result;
    }
    // Views the file's bytes without a copy; file lives until the parse has returned, and the
    // result keeps no view of the text.
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    return parseScriptedInput(text, path.string());
}

}  // namespace engine
