// Content that is deep, huge or out of range is refused with a short error that names the file,
// the object and the field; nothing crashes and nothing half-loads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/assets/asset_database.h"
#include "engine/assets/blueprint.h"
#include "engine/assets/check_content.h"
#include "engine/assets/content_file.h"
#include "tests/engine/assets/content_folder.h"
#include "tests/engine/assets/content_types.h"

using namespace engine;
using namespace content_test;

namespace {

// Turns errors into plain texts, so that a test can compare a whole list at once, order included.
std::vector<std::string> texts(const ContentErrors& errors) {
    std::vector<std::string> all;
    for (const ContentError& error : errors) all.push_back(error.text());
    return all;
}

// A folder, a registry and a database for one test. The database is built from the other two and
// so must stay declared after them. The types are registered in the constructor's body, when the
// database already exists but before it has read anything.
struct Content {
    Content() {
        registerContentTestTypes(types);
        database.setLogErrors(false);
    }
    // The errors of a scene file holding `objects` (relative to the folder: "scenes/Bad.json: ...").
    std::vector<std::string> errorsOf(const std::string& objects) {
        // Each call overwrites the same scene file, so one Content can try many cases;
        // compileScene has to read the file anew each time.
        folder.write("scenes/Bad.json", "{\"objects\": [" + objects + "]}");
        ContentErrors errors;
        const bool loaded = database.compileScene("Bad", errors) != nullptr;
        // Holds for each scene tried: a result comes back exactly when there are no errors, so a
        // scene is never half loaded and never refused without a reason.
        EXPECT_EQ(loaded, errors.empty());
        std::vector<std::string> all = texts(errors);
        // The temporary folder's path is cut off the front so that expected texts can start at
        // "scenes/". A path later in a message is left as it is.
        const std::string root = folder.root().generic_string() + "/";
        for (std::string& text : all) {
            if (text.starts_with(root)) text.erase(0, root.size());
        }
        return all;
    }

    ContentFolder folder;
    TypeRegistry types;
    AssetDatabase database{folder.root(), types};
};

// Objects "Level 1" to "Level <depth>", each the only child of the one before.
std::string nested(int depth) {
    std::string text;
    // Opens depth - 1 parents; the innermost object follows, then as many closings. For 2 the
    // result is {"name":"Level 1","children":[{"name":"Level 2"}]}. Loops are used because some
    // depths asked for are in the thousands.
    for (int i = 1; i < depth; ++i) text += R"({"name":"Level )" + std::to_string(i) + R"(","children":[)";
    text += R"({"name":"Level )" + std::to_string(depth) + R"("})";
    for (int i = 1; i < depth; ++i) text += "]}";
    return text;
}

const std::string kFloatRange = "(-3.4028235e+38 to 3.4028235e+38)";
const std::string kIntRange = "(-2147483648 to 2147483647)";

}  // namespace

TEST(HostileContent, ObjectsNestAtMostAHundredDeep) {
    Content content;
    // The limit itself is allowed: 100 levels load and 101 do not.
    EXPECT_TRUE(content.errorsOf(nested(kMaximumObjectDepth)).empty());
    // The error stands at the children of Level 100, the last object that still fits, and is given
    // once however much deeper the file goes. The path keeps its first four and last four names.
    const std::vector<std::string> tooDeep = {
        "scenes/Bad.json: Level 1/Level 2/Level 3/Level 4/.../Level 97/Level 98/Level 99/Level 100.children: "
        "objects are nested more than 100 deep"};
    EXPECT_EQ(content.errorsOf(nested(kMaximumObjectDepth + 1)), tooDeep);
    // Far deeper than any stack would hold when walked by recursion: the same one error.
    EXPECT_EQ(content.errorsOf(nested(15000)), tooDeep);

    // The content check reads it the same way.
    const ContentCheck check = checkContent(content.folder.root(), content.types);
    // checkContent returns full paths, so the root is put back in front; file("") gives it with
    // its closing slash.
    EXPECT_EQ(texts(check.errors), std::vector<std::string>{content.folder.file("") + tooDeep[0]});
}

TEST(HostileContent, PlacedTemplatesCountTowardsTheDepth) {
    Content content;
    // Sixty levels by itself, well within the limit; only placing it deep enough takes it past.
    content.folder.write("templates/tall.json", nested(60));
    // A chain of `depth` objects with the template placed under its innermost one.
    auto placedUnder = [](int depth) {
        std::string text;
        for (int i = 1; i <= depth; ++i) text += R"({"name":"Floor )" + std::to_string(i) + R"(","children":[)";
        text += R"({"name":"Tower","template":"tall"})";
        for (int i = 1; i <= depth; ++i) text += "]}";
        return text;
    };
    // The placed entry becomes the template's top object and adds no level of its own: 40 floors
    // and 60 levels make 100, which fits, while 41 and 60 make 101.
    EXPECT_TRUE(content.errorsOf(placedUnder(40)).empty());
    EXPECT_EQ(content.errorsOf(placedUnder(41)),
              std::vector<std::string>{"scenes/Bad.json: Floor 1/Floor 2/Floor 3/Floor 4/.../Floor 38/Floor 39/Floor 40/"
                                       "Floor 41/Tower: placing template \"tall\" here nests objects more than 100 deep"});

    // Templates placing templates are bounded too, before their objects are.
    for (int i = 0; i < 20; ++i) {
        // t0 places t1, and so on up to t20. The objects would be only 21 deep, far below 100, so
        // the separate limit of 16 on templates within templates has to be what stops it.
        content.folder.write("templates/t" + std::to_string(i) + ".json",
                             R"({"name": "T", "children": [{"template": "t)" + std::to_string(i + 1) + R"("}]})");
    }
    content.folder.write("templates/t20.json", R"({"name": "T"})");
    EXPECT_EQ(content.errorsOf(R"({"template": "t0"})"),
              std::vector<std::string>{R"(scenes/Bad.json: t0: template "t0" has errors)"});
    bool reported = false;
    // The scene's own error says only that t0 has errors. The reason belongs to a template file
    // and is kept with the database, so it is looked for there.
    for (const std::string& text : texts(content.database.errors())) {
        reported = reported || text.ends_with("templates are placed inside one another more than 16 deep");
    }
    EXPECT_TRUE(reported);
}

TEST(HostileContent, TheParserItselfTakesAnyNestingWithoutRecursion) {
    // Deep enough that a parser calling itself once per level would be likely to run out of stack.
    // The results are destroyed within the test as well, so freeing them has to cope with the same
    // depth.
    const size_t depth = 300'000;
    ContentFile lists = parseContent(std::string(depth, '[') + std::string(depth, ']'));
    EXPECT_TRUE(lists.ok()) << lists.error;
    std::string records;
    // Builds {"a":{"a": ... 1}}, so that records are tried as well as lists.
    for (size_t i = 0; i < 200'000; ++i) records += "{\"a\":";
    records += "1" + std::string(200'000, '}');
    EXPECT_TRUE(parseContent(records).ok());
}

TEST(HostileContent, ANumberThatDoesNotFitItsFieldIsAnError) {
    Content content;
    // 1e39 is a valid double but too large for the float `volume`. The file parses and then fails
    // at the field.
    content.folder.write("assets/sounds/loud.json", R"({"volume": 1e39})");
    struct Case {
        std::string objects;
        std::string error;
    };
    auto boy = [](const std::string& fields) {
        return R"({"name": "Boy", "components": [{"type": "Everything", "fields": )" + fields + "}]}";
    };
    // The range in each message is that of the field's type: float, int, a byte from 0 to 255, or
    // 64 bits. A fraction for a whole number gets a message of its own. The number for "big" is
    // printed as 18446744073709551616, one more than was written, because the nearest double to it
    // is 2 to the power 64.
    const Case cases[] = {
        {R"({"name": "Boy", "position": [3.5e38, 0, 0]})", "Boy.position[0]: 3.5e+38 is out of range " + kFloatRange},
        {R"({"name": "Boy", "scale": [1, 1, -1e39]})", "Boy.scale[2]: -1e+39 is out of range " + kFloatRange},
        {boy(R"({"speed": 1e39})"), "Boy [Everything].speed: 1e+39 is out of range " + kFloatRange},
        {boy(R"({"v3": [0, -4e38, 0]})"), "Boy [Everything].v3[1]: -4e+38 is out of range " + kFloatRange},
        {boy(R"({"numbers": [1, 5e38]})"), "Boy [Everything].numbers[1]: 5e+38 is out of range " + kFloatRange},
        {boy(R"({"curve": [[0, 1], [1, 1e39]]})"), "Boy [Everything].curve[1][1]: 1e+39 is out of range " + kFloatRange},
        {boy(R"({"tint": [1, 1e39, 0]})"), "Boy [Everything].tint[1]: 1e+39 is out of range " + kFloatRange},
        {boy(R"({"count": 2147483648})"), "Boy [Everything].count: 2147483648 is out of range " + kIntRange},
        {boy(R"({"count": 1e20})"), "Boy [Everything].count: 1e+20 is out of range " + kIntRange},
        {boy(R"({"count": 2.5})"), "Boy [Everything].count: expected a whole number, got 2.5"},
        {boy(R"({"small": -1})"), "Boy [Everything].small: -1 is out of range (0 to 255)"},
        {boy(R"({"big": 18446744073709551615})"),
         "Boy [Everything].big: 18446744073709551616 is out of range (-9223372036854775808 to 9223372036854775807)"},
        {boy(R"({"cell": [1, 3000000000]})"), "Boy [Everything].cell[1]: 3000000000 is out of range " + kIntRange},
        {R"({"name": "Speaker", "components": [{"type": "Door", "fields": {"creak": {"asset": "sounds/loud"}}}]})",
         R"(Speaker [Door].creak: asset "sounds/loud" has errors)"},
    };
    for (const Case& c : cases) {
        // Each case must give this one error and no other.
        EXPECT_EQ(content.errorsOf(c.objects), std::vector<std::string>{"scenes/Bad.json: " + c.error}) << c.objects;
    }
    // The Speaker case told the scene only that its sound has errors. The cause is listed here,
    // under the sound's own file.
    EXPECT_EQ(texts(content.database.errors()),
              std::vector<std::string>{content.folder.file("assets/sounds/loud.json") + ": volume: 1e+39 is out of range " +
                                       kFloatRange});
    // Numbers past a double's range are refused by the parser, at their place in the file.
    EXPECT_EQ(content.errorsOf(boy(R"({"precise": 1e400})")),
              std::vector<std::string>{"scenes/Bad.json: malformed JSON at line 1, column 94: number overflow parsing '1e400'"});
}

namespace {

// One number, whatever the file format could not write (JSON has no NaN).
class OneNumber final : public ValueSource {
public:
    explicit OneNumber(double value) : value_(value) {}
    // The node passed in is ignored here and below, so whatever node is asked about is the same
    // number.
    ValueKind kind(const void*) const override { return ValueKind::Number; }
    bool boolean(const void*) const override { return false; }
    double number(const void*) const override { return value_; }
    int64_t integer(const void*) const override { return 0; }
    std::string_view string(const void*) const override { return {}; }
    size_t size(const void*) const override { return 0; }
    const void* element(const void*, size_t) const override { return nullptr; }
    std::string_view memberName(const void*, size_t) const override { return {}; }
    const void* memberValue(const void*, size_t) const override { return nullptr; }
    const void* member(const void*, std::string_view) const override { return nullptr; }

private:
    double value_;
};

// Keeps the messages a codec reports so that a test can read them. It resolves no references,
// which is enough for plain numbers.
class Collect final : public ReadContext {
public:
    std::vector<std::string> errors;
    Object* reference(const ValueReader&, const ReferenceKind&) override { return nullptr; }
    const Asset* asset(const ValueReader&, const AssetKind&) override { return nullptr; }
    const Template* templateReference(const ValueReader&) override { return nullptr; }
    bool action(const ValueReader&, const std::type_info*, ResolvedAction&) override { return false; }

protected:
    void report(std::string message) override { errors.push_back(std::move(message)); }
};

}  // namespace

TEST(HostileContent, NotANumberAndInfinityNeverReachAField) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        OneNumber source(bad);
        // The source's own address serves as the node. OneNumber never looks at it, so any pointer
        // that is not null would do.
        const ValueReader value(&source, &source);
        Collect context;
        // All three start at 7, a value no input here could give, so a write that should not have
        // happened would show.
        float single = 7;
        double precise = 7;
        int whole = 7;
        Codec<float>::read(value, single, context);
        Codec<double>::read(value, precise, context);
        Codec<int>::read(value, whole, context);
        EXPECT_EQ(context.errors.size(), 3u) << bad;
        EXPECT_EQ(single, 7);  // each keeps its value
        EXPECT_EQ(precise, 7);
        EXPECT_EQ(whole, 7);
        // Only the wording for NaN is compared; for the infinities the count of three errors is
        // enough.
        if (std::isnan(bad)) {
            EXPECT_EQ(context.errors[0], "expected a number, got NaN (not a number)");
        }
    }
}

TEST(HostileContent, QuotedValuesAreCutShort) {
    Content content;
    const std::string huge(1'000'000, 'x');
    // Messages show the first 80 characters and then the full length, so a huge value can still be
    // recognised without filling the log.
    const std::string shown = "\"" + std::string(80, 'x') + "...\" (1000000 characters)";
    struct Case {
        std::string objects;
        std::string error;
    };
    // The huge text takes the place of a type, an id, a number, a key and an object's name in
    // turn. A name is cut to 64 characters; its "..." followed by the dot before the field gives
    // the four dots. In the last case the JSON holds an escaped line break, which must be printed
    // escaped so the message stays on one line.
    const Case cases[] = {
        {R"({"name": "B", "components": [{"type": ")" + huge + R"("}]})", "B: unknown component type " + shown},
        {R"({"name": "B", "components": [{"type": "Door", "fields": {"panel": {"ref": ")" + huge + R"("}}}]})",
         "B [Door].panel: no object or component with id " + shown},
        {R"({"name": "B", "components": [{"type": "Door", "fields": {"speed": ")" + huge + R"("}}]})",
         "B [Door].speed: expected a number, got " + shown},
        {R"({"name": "B", ")" + huge + R"(": 1})",
         "B: unknown key " + shown + "; known keys: id, name, active, layer, tag, position, rotation, scale, components, children"},
        {R"({"name": ")" + huge + R"(", "layer": "Nowhere"})", std::string(64, 'x') + "....layer: unknown layer \"Nowhere\""},
        {R"({"name": "B", "tag": "a\nb", "layer": "a\nb"})", R"(B.layer: unknown layer "a\nb")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(content.errorsOf(c.objects), std::vector<std::string>{"scenes/Bad.json: " + c.error})
            << c.objects.substr(0, 100);
    }
    // A path to a file that can't exist, and a broken file quoting its huge token.
    const std::vector<std::string> asset =
        content.errorsOf(R"({"name": "B", "components": [{"type": "Door", "fields": {"creak": {"asset": "sounds/)" + huge +
                         R"("}}}]})");
    ASSERT_EQ(asset.size(), 1u);
    // The message names the asset and the file it would be in, so the huge path could appear more
    // than once; the limit covers the whole text.
    EXPECT_LT(asset[0].size(), 500u) << asset[0].substr(0, 600);
    // 1000007 is the million characters plus the 7 of "sounds/".
    EXPECT_NE(asset[0].find("...\" (1000007 characters)"), std::string::npos);
    // The string is never closed, so the parser's last token is the whole million characters, and
    // that must be shortened too.
    const ContentFile broken = parseContent("{\"objects\": \"" + huge);
    EXPECT_LT(broken.error.size(), 300u) << broken.error.substr(0, 400);
}

TEST(HostileContent, MessagesSayItInTheGamesWords) {
    Content content;
    // One object with two components: Lever implements Switchable and Light does not. The Light
    // also serves as the lamp that each alarm needs.
    const std::string lever = R"({"id": "lever", "name": "Lever", "components": [{"type": "Lever"}, {"type": "Light", "id": "bulb"}]})";
    // Lamp and siren are valid in every case, so an error can come only from the trigger.
    auto alarm = [](const std::string& trigger) {
        return R"({"id": "boy", "name": "Alarm", "components": [{"type": "Alarm", "fields": {"lamp": {"ref": "bulb"},
            "siren": {"asset": "sounds/creak"}, "trigger": )" + trigger + "}}]}";
    };
    content.folder.write("assets/sounds/creak.json", R"({"clip": "creak.ogg"})");
    // A field taking an interface names the registered types that implement it.
    EXPECT_EQ(content.errorsOf(alarm(R"({"ref": "boy"})") + "," + lever),
              std::vector<std::string>{R"(scenes/Bad.json: Alarm [Alarm].trigger: "boy" has no component of one of these types: Lever)"});
    // "bulb" is the id of a component, so that component itself is judged and the message names
    // its type. "boy" above is an object, which is searched for a component that fits.
    EXPECT_EQ(content.errorsOf(alarm(R"({"ref": "bulb"})") + "," + lever),
              std::vector<std::string>{
                  R"(scenes/Bad.json: Alarm [Alarm].trigger: "bulb" is a Light, not a component of one of these types: Lever)"});
    // The object "lever" is searched and its Lever is found. It stands after the alarm in the
    // file, so the reference also points forwards.
    EXPECT_TRUE(content.errorsOf(alarm(R"({"ref": "lever"})") + "," + lever).empty());

    // Malformed files: the place and what is wrong, without the JSON library's exception names.
    struct Case {
        const char* text;
        const char* error;
    };
    // Lines and columns count from 1. A place is the character at which reading failed, or the
    // last one read: in {"objects": tru} that is the closing brace at column 16, which broke off
    // the word.
    const Case cases[] = {
        {"{", "malformed JSON at line 1, column 1: syntax error while parsing object key - unexpected end of input; expected string literal"},
        {"{\n  \"objects\": [\n    }", "malformed JSON at line 3, column 5: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
        {"{\"objects\": tru}", "malformed JSON at line 1, column 16: syntax error while parsing value - invalid literal; last read: '\"objects\": tru}'"},
        {"{\"objects\": 1e999}", "malformed JSON at line 1, column 17: number overflow parsing '1e999'"},
        {"{\"objects\": []} []", "malformed JSON at line 1, column 17: syntax error while parsing value - unexpected '['; expected end of input"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseContent(c.text).error, c.error) << c.text;
}

TEST(HostileContent, FieldsATypeCannotWorkWithoutMustBeSet) {
    Content content;
    content.folder.write("assets/sounds/creak.json", R"({"clip": "creak.ogg"})");
    // The template is complete by itself and gives its alarm an id, which the override below uses
    // as its target.
    content.folder.write("templates/alarm.json", R"({"name": "Alarm", "id": "root", "components": [
        {"type": "Light", "id": "bulb"},
        {"type": "Alarm", "id": "alarm", "fields": {"lamp": {"ref": "bulb"}, "siren": {"asset": "sounds/creak"}}}]})");
    struct Case {
        std::string objects;
        std::vector<std::string> errors;
    };
    auto alarm = [](const std::string& fields) {
        return R"({"name": "A", "components": [{"type": "Light", "id": "bulb"}, {"type": "Alarm", "fields": )" + fields + "}]}";
    };
    // Null and left out are treated alike, and several errors come in the order Alarm declares the
    // fields. The check applies to the final result, after a template's settings and the overrides
    // have been put together.
    const Case cases[] = {
        {alarm(R"({"lamp": {"ref": "bulb"}, "siren": {"asset": "sounds/creak"}})"), {}},
        {alarm("{}"),
         {"scenes/Bad.json: A [Alarm].lamp: is not set, and Alarm needs it",
          "scenes/Bad.json: A [Alarm].siren: is not set, and Alarm needs it"}},
        {alarm(R"({"lamp": null, "siren": {"asset": "sounds/creak"}})"),
         {"scenes/Bad.json: A [Alarm].lamp: is not set, and Alarm needs it"}},
        // A placed template brings its settings; an override may still take one away.
        {R"({"template": "alarm"})", {}},
        {R"({"template": "alarm", "overrides": [{"target": "alarm", "fields": {"siren": null}}]})",
         {"scenes/Bad.json: Alarm [Alarm].siren: is not set, and Alarm needs it"}},
    };
    for (const Case& c : cases) EXPECT_EQ(content.errorsOf(c.objects), c.errors) << c.objects;

    // Assets too.
    content.folder.write("assets/voices/mute.json", R"({"pitch": 2})");
    // Only the required `line` is set here; `pitch` is an ordinary field and keeps its default of
    // 1.
    content.folder.write("assets/voices/said.json", R"({"line": {"asset": "sounds/creak"}})");
    EXPECT_EQ(content.database.loadAsset("voices/mute"), nullptr);
    EXPECT_NE(content.database.loadAsset("voices/said"), nullptr);
    // For an asset the message names the kind, "voices assets", where a component's message names
    // the type. The good voice adds nothing to the list.
    EXPECT_EQ(texts(content.database.errors()),
              std::vector<std::string>{content.folder.file("assets/voices/mute.json") + ": line: is not set, and voices assets need it"});
}
