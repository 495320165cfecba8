/*
 * Describes test types to the engine: each lists its members in declareFields, and
 * registerContentTestTypes enters the component and asset types in a TypeRegistry under the names
 * content files use. That call has to come before any content naming them is read. Hooks and
 * operations append to the shared journal(), which lasts as long as the process, so its lines
 * carry over from one test to the next unless a test clears them.
 */
#pragma once
// Component, asset and value types for the content tests: one of every field kind, plus a few
// components with operations and hooks that note what happened to them.
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"

namespace content_test {

// Content gives a mode by name, through the table below. A new value needs a pair there before a
// file can name it.
enum class Mode { Slide, Swing };

}  // namespace content_test

// A specialisation has to stand in a namespace that encloses its template, so content_test is
// closed around it. It also has to come before the first use of the names, which is why it
// precedes Everything.
template <>
struct engine::EnumNames<content_test::Mode> {
    static constexpr EnumName<content_test::Mode> names[] = {{content_test::Mode::Slide, "Slide"},
                                                             {content_test::Mode::Swing, "Swing"}};
};

namespace content_test {

// What hooks and operations of the test components did, in order ("Name.awake").
std::vector<std::string>& journal();

// A record inside a component. Everything starts its span at {1, 2}, so content of {"to": 5} must
// leave `from` at 1 and change only `to`.
struct Span {
    float from = 0;
    float to = 0;
    static void declareFields(engine::Fields<Span>& f) { f.field("from", &Span::from).field("to", &Span::to); }
};

// Holds a reference inside a value that is itself a list element, so references have to be wired
// at that depth too, not just in a component's own members.
struct Stop {
    engine::Vector3 point;
    float wait = 0;
    engine::Ref<engine::GameObject> marker;
    static void declareFields(engine::Fields<Stop>& f) {
        f.field("point", &Stop::point).field("wait", &Stop::wait).field("marker", &Stop::marker);
    }
};

// `fallback` is a plain pointer to another Sound, which Sound does not delete. Two sounds may name
// each other, so code that follows it must expect cycles.
struct Sound : engine::Asset {
    std::string clip;
    float volume = 1;
    const Sound* fallback = nullptr;
    static void declareFields(engine::Fields<Sound>& f) {
        f.field("clip", &Sound::clip).field("volume", &Sound::volume).field("fallback", &Sound::fallback);
    }
};

// The one kind of asset that changes at run time.
struct Progress : engine::Asset {
    static constexpr bool kMutableAtRunTime = true;
    int counter = 0;
    static void declareFields(engine::Fields<Progress>& f) { f.field("counter", &Progress::counter); }
};

// Serves as a base as well as a type of its own: a Ref<Light> may hold a SpotLight.
class Light : public engine::Component {
public:
    float intensity = 1;
    engine::Color color = engine::Color::white();
    static void declareFields(engine::Fields<Light>& f) {
        f.field("intensity", &Light::intensity).field("color", &Light::color);
    }
};

class SpotLight : public Light {
public:
    float angle = 30;
    // base<Light>() takes over the fields Light declares; without it, content could not set
    // `intensity` or `color` on a SpotLight.
    static void declareFields(engine::Fields<SpotLight>& f) { f.base<Light>().field("angle", &SpotLight::angle); }
};

// The receiver for action lists. Its operations cover four shapes of argument: none, a number, an
// object and a text.
class Door : public engine::Component {
public:
    float speed = 2;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<Light> lamp;
    const Sound* creak = nullptr;
    std::vector<std::string> calls;  // not a field: copies start without it

    void open() { note("open"); }
    void setSpeed(float value) {
        speed = value;
        // The cast drops the fraction, so the note has no decimals: 7 gives "setSpeed 7".
        note("setSpeed " + std::to_string(static_cast<int>(value)));
    }
    // Null is accepted and noted as "greet nobody".
    void greet(engine::GameObject* who) { note("greet " + (who ? who->name() : std::string("nobody"))); }
    void say(const std::string& text) { note("say " + text); }

    static void declareFields(engine::Fields<Door>& f) {
        f.field("speed", &Door::speed).field("panel", &Door::panel).field("lamp", &Door::lamp).field("creak", &Door::creak);
        f.operation("open", &Door::open).operation("setSpeed", &Door::setSpeed).operation("greet", &Door::greet);
        f.operation("say", &Door::say);
    }

private:
    // Notes each call twice: bare in this door's own `calls`, and with the object's name in the
    // shared journal, as in "Door.open" for an object named Door.
    void note(const std::string& what) {
        calls.push_back(what);
        journal().push_back(gameObject().name() + "." + what);
    }
};

// Some members start with values that are not zero or empty, such as `span` and `numbers`. That
// lets a test tell a field that was left out from one that was set to zero or to an empty list.
class Everything : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    uint8_t small = 0;
    int64_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Vector4 v4;
    engine::Vector2Int cell;
    engine::Vector3Int voxel;
    engine::Quaternion turn;
    // The same type as `turn`, but written in content as four components instead of three angles.
    engine::Quaternion exact;
    engine::Color tint;
    engine::Color tintHex;
    engine::Color32 paint;
    Mode mode = Mode::Slide;
    Span span{1, 2};
    engine::AnimationCurve curve;
    engine::AnimationCurve wrapped;
    std::vector<float> numbers{7};
    std::vector<Stop> stops;
    std::vector<std::string> words;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Light> lamp;
    // The same type as `lamp`; the test scene sets this one by the component's id and `lamp` by
    // the object's id.
    engine::Ref<Light> lampById;
    engine::Ref<Door> door;
    const Sound* sound = nullptr;
    const engine::Template* prefab = nullptr;
    engine::ActionList<> onUse;
    engine::ActionList<float> onValue;
    engine::ActionList<engine::GameObject*> onObject;

    static void declareFields(engine::Fields<Everything>& f) {
        f.field("flag", &Everything::flag).field("count", &Everything::count).field("small", &Everything::small);
        f.field("big", &Everything::big).field("speed", &Everything::speed).field("precise", &Everything::precise);
        f.field("label", &Everything::label).field("v2", &Everything::v2).field("v3", &Everything::v3);
        f.field("v4", &Everything::v4).field("cell", &Everything::cell).field("voxel", &Everything::voxel);
        f.field("turn", &Everything::turn).field("exact", &Everything::exact).field("tint", &Everything::tint);
        f.field("tintHex", &Everything::tintHex).field("paint", &Everything::paint).field("mode", &Everything::mode);
        f.field("span", &Everything::span).field("curve", &Everything::curve).field("wrapped", &Everything::wrapped);
        f.field("numbers", &Everything::numbers).field("stops", &Everything::stops).field("words", &Everything::words);
        f.field("other", &Everything::other).field("lamp", &Everything::lamp).field("lampById", &Everything::lampById);
        f.field("door", &Everything::door).field("sound", &Everything::sound).field("prefab", &Everything::prefab);
        f.field("onUse", &Everything::onUse).field("onValue", &Everything::onValue).field("onObject", &Everything::onObject);
    }
};

// Notes its hooks; `target` is read at awake to show references are wired by then.
class Probe : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    bool survive = false;
    std::string seenAtAwake;

    void awake() override {
        // An unset target gives "(none)", so a reference wired too late shows up as that text and
        // not as a crash.
        seenAtAwake = target ? target->name() : "(none)";
        if (survive) gameObject().markSurvivesSceneLoad();
        journal().push_back(gameObject().name() + ".awake");
    }
    void start() override { journal().push_back(gameObject().name() + ".start"); }

    static void declareFields(engine::Fields<Probe>& f) {
        f.field("target", &Probe::target).field("survive", &Probe::survive);
    }
};

// Something a switch can drive: an interface components implement, never registered itself.
class Switchable {
public:
    virtual ~Switchable() = default;
    virtual void toggle() = 0;
};

// The only registered type that implements Switchable, so an error about a wrong trigger lists
// just "Lever".
class Lever : public engine::Component, public Switchable {
public:
    void toggle() override { journal().push_back(gameObject().name() + ".toggle"); }
    static void declareFields(engine::Fields<Lever>&) {}
};

// Can't work without its lamp and its siren: content must set both.
class Alarm : public engine::Component {
public:
    engine::Ref<Light> lamp;
    const Sound* siren = nullptr;
    // Typed by the interface, so the referenced component must be one that implements Switchable.
    // It is declared with `field`, not `required`, and may be left out.
    engine::Ref<Switchable> trigger;
    float loudness = 1;
    static void declareFields(engine::Fields<Alarm>& f) {
        f.required("lamp", &Alarm::lamp).required("siren", &Alarm::siren);
        f.field("trigger", &Alarm::trigger).field("loudness", &Alarm::loudness);
    }
};

// An asset with a field it can't do without.
struct Voice : engine::Asset {
    const Sound* line = nullptr;
    float pitch = 1;
    static void declareFields(engine::Fields<Voice>& f) { f.required("line", &Voice::line).field("pitch", &Voice::pitch); }
};

// A component's name is the "type" written in scenes and templates. An asset's name is its folder
// under assets/: "sounds" covers assets/sounds/creak.json, which is loaded as "sounds/creak".
inline void registerContentTestTypes(engine::TypeRegistry& types) {
    types.registerComponent<Lever>("Lever");
    types.registerComponent<Alarm>("Alarm");
    types.registerAsset<Voice>("voices");
    types.registerComponent<Light>("Light");
    types.registerComponent<SpotLight>("SpotLight");
    types.registerComponent<Door>("Door");
    types.registerComponent<Everything>("Everything");
    types.registerComponent<Probe>("Probe");
    types.registerAsset<Sound>("sounds");
    types.registerAsset<Progress>("progress");
}

}  // namespace content_test
