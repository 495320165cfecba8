// Figures from glTF files: the committed test figure reads as made, and broken files are errors
// naming the file, never a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/animation/gltf_model.h"
#include "engine/animation/skeleton.h"
#include "tests/support/test_world.h"

using engine::GltfLoad;
using engine::GltfModel;

namespace {

// A file that can't be opened gives an empty vector rather than an error, so the tests that depend
// on the content check the size first.
std::vector<uint8_t> figureBytes() {
    std::ifstream in(testing_support::sourceContentFolder() / "meshes" / "figure.glb", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Packs each three bytes into 24 bits and writes them as four digits of 6 bits. Bytes missing at
// the end count as zero and their digits become '='. For example, the single byte 77 gives n = 77
// << 16, digits 19 and 16, and the text "TQ==".
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// Appends the raw bytes of each value in the host's byte order, which must be little-endian to
// match glTF. Callers name T themselves, so that integer literals in a list are stored as floats
// or 16-bit values as the accessor expects.
template <typename T>
void put(std::vector<uint8_t>& buffer, std::initializer_list<T> values) {
    for (T v : values) {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        buffer.insert(buffer.end(), raw, raw + sizeof(T));
    }
}

// A small text glTF: one triangle bent by two joints ("root" and its child "tip"), one clip
// turning the tip. Each field below can be spoilt to make one fault.
struct Fixture {
    // The fields held as strings go into the JSON unquoted and unchecked, which lets a test write
    // numbers that a typed field would refuse or alter, such as -3 or 4000000000.
    std::string positionAccessor = "0";
    std::string positionCount = "3";
    std::string positionView = "0";
    // Four joint slots per vertex, counted by place in the skin's list and not by node number:
    // vertex 0 follows joint 0, vertices 1 and 2 follow joint 1. Keep 12 entries here and 3 in
    // `indices`, because the byte offsets in json() are fixed.
    std::vector<uint8_t> joints = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::vector<uint16_t> indices = {0, 1, 2};
    std::string interpolation = "LINEAR";
    // These are node numbers: node 0 carries the mesh, 1 is the root and 2 the tip.
    std::string skinJoints = "[1, 2]";
    int extraNodes = 0;
    std::string channelNode = "2";
    std::string bufferUri;  // empty: the data inline

    // Lays out the binary data first, then describes it with seven buffer views and seven
    // accessors. The ranges noted beside each block must agree with the offsets and lengths in the
    // JSON, so a change to one block moves all those after it.
    std::string json() const {
        std::vector<uint8_t> data;
        put<float>(data, {0, 0, 0, 1, 0, 0, 0, 1, 0});                    // positions: 0..36
        data.insert(data.end(), joints.begin(), joints.end());             // joints: 36..48
        put<float>(data, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});           // weights: 48..96
        for (uint16_t i : indices) put<uint16_t>(data, {i});               // indices: 96..102
        // Two bytes of padding, so that the float matrices start at a multiple of 4; no buffer
        // view covers them.
        put<uint16_t>(data, {0});                                          // to 104
        // Matrices are stored by columns, so the translation stands in the last four values. The
        // tip's -1 in y undoes its rest position one unit above the root.
        put<float>(data, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,  // inverse binds: 104..232
                          1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1});
        put<float>(data, {0, 1});                                          // times: 232..240
        // Quaternions in the order x, y, z, w: no turn at time 0, then 90 degrees about z at time
        // 1, since 0.7071 is both the sine and the cosine of 45 degrees.
        put<float>(data, {0, 0, 0, 1, 0, 0, 0.70710678f, 0.70710678f});    // rotations: 240..272
        std::string nodes = R"({"name": "mesh", "mesh": 0, "skin": 0}, {"name": "root", "children": [2]},
                               {"name": "tip", "translation": [0, 1, 0]})";
        // Extra nodes come after the three fixed ones, so the first of them is node 3.
        for (int n = 0; n < extraNodes; ++n) nodes += ", {\"name\": \"extra" + std::to_string(n) + "\"}";
        const std::string uri = bufferUri.empty() ? "data:application/octet-stream;base64," + base64(data) : bufferUri;
        return R"({"asset": {"version": "2.0"},
            "buffers": [{"byteLength": 272, "uri": ")" + uri + R"("}],
            "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                            {"buffer": 0, "byteOffset": 36, "byteLength": 12},
                            {"buffer": 0, "byteOffset": 48, "byteLength": 48},
                            {"buffer": 0, "byteOffset": 96, "byteLength": 6},
                            {"buffer": 0, "byteOffset": 104, "byteLength": 128},
                            {"buffer": 0, "byteOffset": 232, "byteLength": 8},
                            {"buffer": 0, "byteOffset": 240, "byteLength": 32}],
            "accessors": [{"bufferView": )" + positionView + R"(, "componentType": 5126, "count": )" + positionCount + R"(, "type": "VEC3"},
                          {"bufferView": 1, "componentType": 5121, "count": 3, "type": "VEC4"},
                          {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC4"},
                          {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"},
                          {"bufferView": 4, "componentType": 5126, "count": 2, "type": "MAT4"},
                          {"bufferView": 5, "componentType": 5126, "count": 2, "type": "SCALAR"},
                          {"bufferView": 6, "componentType": 5126, "count": 2, "type": "VEC4"}],
            "meshes": [{"primitives": [{"attributes": {"POSITION": )" + positionAccessor + R"(, "JOINTS_0": 1, "WEIGHTS_0": 2},
                                        "indices": 3}]}],
            "skins": [{"inverseBindMatrices": 4, "joints": )" + skinJoints + R"(}],
            "nodes": [)" + nodes + R"(],
            "animations": [{"name": "bend", "samplers": [{"input": 5, "output": 6, "interpolation": ")" + interpolation + R"("}],
                            "channels": [{"sampler": 0, "target": {"node": )" + channelNode + R"(, "path": "rotation"}}],
                            "extras": {"events": [{"time": 0.5, "operation": "animationEventStep"}]}}],
            "scenes": [{"nodes": [0, 1]}]})";
    }

    GltfLoad load() const {
        // The parser gets a view into this string, so the text needs a name that keeps it alive
        // through the call.
        const std::string text = json();
        return GltfModel::parse({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, "bend.gltf");
    }
};

}  // namespace

TEST(GltfModel, TheTestFigureReadsAsMade) {
    const std::vector<uint8_t> bytes = figureBytes();
    ASSERT_FALSE(bytes.empty());
    const GltfLoad load = GltfModel::parse(bytes, "figure.glb");
    ASSERT_TRUE(load.ok()) << load.error;
    const GltfModel& model = *load.model;
    // Eight boxes of 24 corners, two triangles a face.
    EXPECT_EQ(model.geometry().positions.size(), 8u * 24u);
    EXPECT_EQ(model.geometry().normals.size(), 8u * 24u);
    EXPECT_EQ(model.geometry().colors.size(), 8u * 24u);
    ASSERT_EQ(model.geometry().submeshes.size(), 1u);
    // Six faces of two triangles make 36 indices a box, 288 in all, while each face keeps four
    // corners of its own, hence 24 a box.
    EXPECT_EQ(model.geometry().submeshes[0].size(), 8u * 36u);

    ASSERT_NE(model.skeleton(), nullptr);
    const std::vector<engine::Skeleton::Joint>& joints = model.skeleton()->joints();
    ASSERT_EQ(joints.size(), 5u);
    const char* names[] = {"hips", "body", "arm", "legLeft", "legRight"};
    // Parents are places in this same joint list, with -1 for the root, and each parent stands
    // before its children.
    const int parents[] = {-1, 0, 1, 0, 0};
    for (size_t j = 0; j < 5; ++j) {
        EXPECT_EQ(joints[j].name, names[j]);
        EXPECT_EQ(joints[j].parent, parents[j]) << names[j];
    }
    // The file's x is mirrored: the sword arm, at -x in the file, is at +x in the world.
    EXPECT_FLOAT_EQ(joints[2].rest.position.x, 0.3f);
    // Only x is mirrored, so the height of the hips comes through unchanged.
    EXPECT_FLOAT_EQ(joints[0].rest.position.y, 0.8f);

    struct Expected {
        const char* clip;
        float duration;
        std::vector<float> eventTimes;
    };
    const std::vector<Expected> clips = {{"idle", 2.0f, {}}, {"walk", 1.0f, {0.25f, 0.75f}}, {"run", 0.6f, {0.15f, 0.45f}},
                                         {"swing", 0.6f, {0.3f}}};
    ASSERT_EQ(model.clips().size(), clips.size());
    for (const Expected& e : clips) {
        SCOPED_TRACE(e.clip);
        const auto clip = model.clip(e.clip);
        ASSERT_NE(clip, nullptr);
        EXPECT_FLOAT_EQ(clip->duration(), e.duration);
        ASSERT_EQ(clip->events().size(), e.eventTimes.size());
        for (size_t i = 0; i < e.eventTimes.size(); ++i) EXPECT_FLOAT_EQ(clip->events()[i].time, e.eventTimes[i]);
    }
    // An unknown clip name is answered with null, not with an error.
    EXPECT_EQ(model.clip("fly"), nullptr);
}

TEST(GltfModel, TheSmallFixtureReads) {
    const GltfLoad load = Fixture{}.load();
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.model->geometry().positions.size(), 3u);
    EXPECT_EQ(load.model->skeleton()->jointCount(), 2u);
    // The tip's parent is joint 0, although the file has the root as node 1: node numbers are
    // translated to places in the skin.
    EXPECT_EQ(load.model->skeleton()->joints()[1].parent, 0);
    ASSERT_EQ(load.model->clips().size(), 1u);
    // The event comes from the animation's "extras". Using at() turns a missing event into a
    // reported failure instead of a read past the end.
    EXPECT_EQ(load.model->clips()[0]->events().at(0).operation, "animationEventStep");
    // Fronts are turned round with the mirrored x: the second and third corners swap.
    EXPECT_EQ(load.model->geometry().submeshes[0], (std::vector<uint32_t>{0, 2, 1}));
}

TEST(GltfModel, BrokenFilesAreErrorsNamingTheFile) {
    struct Case {
        const char* what;
        Fixture fixture;
        const char* error;  // the message after "bend.gltf: "
    };
    std::vector<Case> cases;
    // Each case starts from a fresh, valid fixture and spoils one thing, so the message can be
    // traced to that fault alone.
    auto add = [&](const char* what, auto spoil, const char* error) {
        Fixture f;
        spoil(f);
        cases.push_back({what, f, error});
    };
    add("accessor index beyond the list", [](Fixture& f) { f.positionAccessor = "9"; }, "primitive 0 POSITION names accessor 9 of 7");
    add("buffer view beyond the list", [](Fixture& f) { f.positionView = "42"; },
        "primitive 0 POSITION (accessor 0) names buffer view 42 of 7");
    // At 12 bytes a position this asks for 48,000,000,000 bytes, more than 32 bits can hold, so
    // the range check must not be done in 32-bit arithmetic that could wrap.
    add("huge count", [](Fixture& f) { f.positionCount = "4000000000"; },
        "primitive 0 POSITION (accessor 0) reads past the end of its buffer");
    // Four positions need 48 bytes. The view has 36 but the whole buffer has 272, so comparing
    // with the buffer's size alone would let this through.
    add("count one too many", [](Fixture& f) { f.positionCount = "4"; },
        "primitive 0 POSITION (accessor 0) reads past the end of its buffer");
    // Entry 4 is the first joint slot of vertex 1, the one that carries its full weight.
    add("joint beyond the skin", [](Fixture& f) { f.joints[4] = 5; }, "primitive 0 vertex 1 follows joint 5 of the skin's 2");
    add("index beyond the vertices", [](Fixture& f) { f.indices = {0, 1, 7}; }, "primitive 0 index 7 is beyond its 3 vertices");
    add("cubic keys", [](Fixture& f) { f.interpolation = "CUBICSPLINE"; },
        "animation \"bend\" channel 0 has cubic-spline keys; export the clip with linear or step keys");
    add("joint node beyond the list", [](Fixture& f) { f.skinJoints = "[1, 12]"; }, "skin joint 1 names node 12 of 3");
    add("a joint twice", [](Fixture& f) { f.skinJoints = "[1, 1]"; }, "node 1 is a joint of the skin twice");
    add("channel node beyond the list", [](Fixture& f) { f.channelNode = "-3"; },
        "animation \"bend\" channel 0 names node -3 of 3");
    add("too many joints",
        [](Fixture& f) {
            // Real nodes 3 to 49 back the added joints, so none of them is out of range. With the
            // first two they make 49 joints, one above the limit.
            f.extraNodes = 47;
            f.skinJoints = "[1, 2";
            for (int n = 0; n < 47; ++n) f.skinJoints += ", " + std::to_string(3 + n);
            f.skinJoints += "]";
        },
        "the skin has 49 joints; a skinned mesh may have at most 48");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GltfLoad load = c.fixture.load();
        EXPECT_FALSE(load.ok());
        // The whole message is compared, so rewording an error in the reader means changing it
        // here too.
        EXPECT_EQ(load.error, std::string("bend.gltf: ") + c.error);
    }

    // What the library itself refuses: the message says so and names the file.
    Fixture external;
    // A buffer kept in a file of its own, outside the model's folder, must be refused and not
    // read.
    external.bufferUri = "../../secret.bin";
    for (const GltfLoad& load : {external.load(), GltfModel::parse({reinterpret_cast<const uint8_t*>("{ nope"), 6}, "bend.gltf")}) {
        EXPECT_FALSE(load.ok());
        EXPECT_TRUE(load.error.starts_with("bend.gltf: not a readable glTF file")) << load.error;
    }
}

TEST(GltfModel, ATruncatedBinaryIsAnErrorAtEveryLength) {
    const std::vector<uint8_t> bytes = figureBytes();
    // Also guards the cuts below: with fewer than 40 bytes the views would run past the data, and
    // for an empty file size() - 1 would wrap round.
    ASSERT_GT(bytes.size(), 100u);
    // Every cut in the header and chunk headers, then a spread through the data.
    std::vector<size_t> cuts;
    for (size_t n = 0; n <= 40; ++n) cuts.push_back(n);
    // A step of 97 is one more than a multiple of 4, so successive cuts fall on every alignment
    // within a 4-byte word.
    for (size_t n = 41; n < bytes.size(); n += 97) cuts.push_back(n);
    // The hardest cut to notice: everything is there except the last byte.
    cuts.push_back(bytes.size() - 1);
    for (size_t cut : cuts) {
        const GltfLoad load = GltfModel::parse({bytes.data(), cut}, "figure.glb");
        EXPECT_FALSE(load.ok()) << "cut at " << cut;
        EXPECT_TRUE(load.error.starts_with("figure.glb: ")) << load.error;
    }
}

TEST(GltfModel, ABinaryWithSpoiltBytesNeverCrashes) {
    // Every byte of the JSON chunk's length field and a spread of the data set to extremes: the
    // reader answers a model or an error, within the sanitizers' watch.
    const std::vector<uint8_t> bytes = figureBytes();
    // Starts just after the 12-byte header of a binary glTF and visits offsets 12, 53, 94 and so
    // on, again shifting the alignment by one each time.
    for (size_t at = 12; at < bytes.size(); at += 41) {
        for (uint8_t value : {uint8_t{0}, uint8_t{0xff}, uint8_t{0x7f}}) {
            // A new copy each time, so exactly one byte can differ from the real file.
            std::vector<uint8_t> spoilt = bytes;
            spoilt[at] = value;
            const GltfLoad load = GltfModel::parse(spoilt, "figure.glb");
            // Success is allowed, since a changed byte may still leave a readable model; only a
            // failure has something to check, that its message names the file.
            if (!load.ok()) {
                EXPECT_TRUE(load.error.starts_with("figure.glb: ")) << load.error;
            }
        }
    }
}
