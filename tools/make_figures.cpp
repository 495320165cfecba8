// make_figures: builds the skinned figures of content/meshes as glTF 2.0 binaries (.glb), written
// with the glTF library the engine reads them with. Every figure is a few boxes, each following
// one joint, with clips keyed by hand below, so the files are the same on every run.
//
// Usage:   build/debug/tools/make_figures [OUTPUT_FOLDER]      (default: content/meshes)
//
// The game never builds figures at run time: the files are committed. Run this again after
// changing a figure here, look at it in the game and commit the files (the test
// "tools.make_figures_reproduces_the_models" compares).
//
// A figure is written in glTF's own axes: y up, the figure facing +z, its right hand towards -x.
// To add one: describe its joints, boxes and clips in a function like testFigure() and list it
// in kFigures.
#include <tiny_gltf.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Vec3 {
    float x, y, z;
};

struct Joint {
    std::string name;
    int parent;  // -1 for the root
    Vec3 offset;  // from the parent at rest
};

// A box of one colour that follows one joint rigidly.
struct Box {
    Vec3 center;  // in the figure's space at rest
    Vec3 size;
    unsigned char color[4];
    int joint;
};

// Keys of one joint: rotations as angles (degrees) about x, then y, then z; or positions.
struct Key {
    float time;
    Vec3 value;
};

struct Track {
    int joint;
    bool position;  // false: rotation
    bool step;      // false: linear
    std::vector<Key> keys;
};

struct Event {
    float time;
    std::string operation;
};

struct Clip {
    std::string name;
    std::vector<Track> tracks;
    std::vector<Event> events;
};

struct Figure {
    std::string file;
    std::vector<Joint> joints;
    std::vector<Box> boxes;
    std::vector<Clip> clips;
};

// The test figure: a small swordsman of five joints (hips, body, sword arm and two legs) with the
// clips a character's animator plays: idle, walk, run and a sword swing.
Figure testFigure() {
    Figure f;
    f.file = "figure.glb";
    enum { Hips, Body, Arm, LegLeft, LegRight };
    f.joints = {{"hips", -1, {0, 0.8f, 0}},
                {"body", Hips, {0, 0.1f, 0}},
                {"arm", Body, {-0.3f, 0.45f, 0}},
                {"legLeft", Hips, {0.12f, 0, 0}},
                {"legRight", Hips, {-0.12f, 0, 0}}};
    const unsigned char blue[4] = {60, 90, 200, 255}, skin[4] = {240, 200, 160, 255}, steel[4] = {200, 205, 215, 255},
                        brown[4] = {110, 70, 40, 255}, green[4] = {50, 140, 60, 255};
    auto box = [&](Vec3 center, Vec3 size, const unsigned char* color, int joint) {
        f.boxes.push_back(Box{center, size, {color[0], color[1], color[2], color[3]}, joint});
    };
    box({0, 1.15f, 0}, {0.45f, 0.5f, 0.25f}, green, Body);       // torso
    box({0, 1.56f, 0}, {0.28f, 0.28f, 0.28f}, skin, Body);       // head
    box({0.3f, 1.12f, 0}, {0.12f, 0.46f, 0.12f}, skin, Body);    // shield arm
    box({0.3f, 1.1f, 0.12f}, {0.34f, 0.4f, 0.05f}, brown, Body); // shield
    box({-0.3f, 1.12f, 0}, {0.12f, 0.46f, 0.12f}, skin, Arm);    // sword arm
    box({-0.3f, 0.9f, 0.4f}, {0.05f, 0.06f, 0.7f}, steel, Arm);  // sword
    box({0.12f, 0.4f, 0}, {0.16f, 0.8f, 0.16f}, blue, LegLeft);
    box({-0.12f, 0.4f, 0}, {0.16f, 0.8f, 0.16f}, blue, LegRight);

    f.clips.push_back({"idle",
                       {{Hips, true, false, {{0, {0, 0.8f, 0}}, {1, {0, 0.78f, 0}}, {2, {0, 0.8f, 0}}}},
                        {Arm, false, false, {{0, {0, 0, 0}}, {1, {-8, 0, 0}}, {2, {0, 0, 0}}}}},
                       {}});
    auto gait = [&](const char* name, float period, float legAngle, float bob) {
        const float h = period / 2, q = period / 4;
        f.clips.push_back(
            {name,
             {{LegLeft, false, false, {{0, {legAngle, 0, 0}}, {h, {-legAngle, 0, 0}}, {period, {legAngle, 0, 0}}}},
              {LegRight, false, false, {{0, {-legAngle, 0, 0}}, {h, {legAngle, 0, 0}}, {period, {-legAngle, 0, 0}}}},
              {Arm, false, false, {{0, {-legAngle * 0.6f, 0, 0}}, {h, {legAngle * 0.6f, 0, 0}}, {period, {-legAngle * 0.6f, 0, 0}}}},
              {Hips, true, false,
               {{0, {0, 0.8f, 0}}, {q, {0, 0.8f + bob, 0}}, {h, {0, 0.8f, 0}}, {h + q, {0, 0.8f + bob, 0}}, {period, {0, 0.8f, 0}}}}},
             {{q, "animationEventStep"}, {h + q, "animationEventStep"}}});
    };
    gait("walk", 1.0f, 30, 0.03f);
    gait("run", 0.6f, 50, 0.06f);
    // The swing: the arm goes up and back, then down and across; the body turns with it in two
    // held steps; the hit lands at 0.3 s.
    f.clips.push_back({"swing",
                       {{Arm, false, false, {{0, {0, 0, 0}}, {0.15f, {-150, 0, 0}}, {0.35f, {-60, 0, -30}}, {0.6f, {0, 0, 0}}}},
                        {Body, false, true, {{0, {0, 0, 0}}, {0.15f, {0, -20, 0}}, {0.35f, {0, 25, 0}}, {0.6f, {0, 0, 0}}}}},
                       {{0.3f, "animationEventAttack"}}});
    return f;
}

const std::vector<Figure (*)()> kFigures = {&testFigure};

// --- writing ---

// Rotation about x, then y, then z (degrees) as a quaternion (x, y, z, w).
std::vector<double> quaternion(const Vec3& degrees) {
    const double rx = degrees.x * M_PI / 360.0, ry = degrees.y * M_PI / 360.0, rz = degrees.z * M_PI / 360.0;
    const double cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry), cz = std::cos(rz), sz = std::sin(rz);
    // q = qz * qy * qx: x applied first.
    const double w = cz * cy * cx + sz * sy * sx;
    const double x = cz * cy * sx - sz * sy * cx;
    const double y = cz * sy * cx + sz * cy * sx;
    const double z = sz * cy * cx - cz * sy * sx;
    return {x, y, z, w};
}

class Writer {
public:
    // Appends raw bytes to the one buffer, in a view of its own; answers the view.
    int view(const void* data, size_t bytes, int target) {
        std::vector<unsigned char>& buffer = model_.buffers[0].data;
        while (buffer.size() % 4 != 0) buffer.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = buffer.size();
        v.byteLength = bytes;
        v.target = target;
        const auto* at = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), at, at + bytes);
        model_.bufferViews.push_back(v);
        return static_cast<int>(model_.bufferViews.size()) - 1;
    }

    template <typename T>
    int accessor(const std::vector<T>& values, int components, int type, int componentType, size_t count, bool normalized = false,
                 int target = 0, std::vector<double> min = {}, std::vector<double> max = {}) {
        tinygltf::Accessor a;
        a.bufferView = view(values.data(), values.size() * sizeof(T), target);
        a.componentType = componentType;
        a.type = type;
        a.count = count;
        a.normalized = normalized;
        a.minValues = std::move(min);
        a.maxValues = std::move(max);
        (void)components;
        model_.accessors.push_back(a);
        return static_cast<int>(model_.accessors.size()) - 1;
    }

    bool write(const Figure& f, const std::string& path) {
        model_ = tinygltf::Model{};
        model_.asset.version = "2.0";
        model_.asset.generator = "kestrel make_figures";
        model_.buffers.resize(1);

        // Geometry: 24 corners per box (flat faces), weighted wholly to the box's joint.
        std::vector<float> positions, normals;
        std::vector<unsigned char> colors, joints;
        std::vector<float> weights;
        std::vector<unsigned short> indices;
        std::vector<double> low{1e9, 1e9, 1e9}, high{-1e9, -1e9, -1e9};
        static const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const Box& b : f.boxes) {
            for (const auto& n : faces) {
                // Two axes across the face, chosen so the corners run counter-clockwise seen from outside.
                float u[3] = {n[1] != 0 ? 1.0f : 0.0f, n[0] != 0 ? 1.0f : 0.0f, 0};
                if (n[2] != 0) u[0] = 1, u[1] = 0;
                if (n[0] != 0) u[0] = 0, u[1] = 0, u[2] = 1;
                const float v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
                const auto base = static_cast<unsigned short>(positions.size() / 3);
                const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
                for (int c = 0; c < 4; ++c) {
                    const float p[3] = {b.center.x + 0.5f * b.size.x * (n[0] + su[c] * u[0] + sv[c] * v[0]),
                                        b.center.y + 0.5f * b.size.y * (n[1] + su[c] * u[1] + sv[c] * v[1]),
                                        b.center.z + 0.5f * b.size.z * (n[2] + su[c] * u[2] + sv[c] * v[2])};
                    for (int k = 0; k < 3; ++k) {
                        positions.push_back(p[k]);
                        normals.push_back(n[k]);
                        low[static_cast<size_t>(k)] = std::min(low[static_cast<size_t>(k)], static_cast<double>(p[k]));
                        high[static_cast<size_t>(k)] = std::max(high[static_cast<size_t>(k)], static_cast<double>(p[k]));
                    }
                    colors.insert(colors.end(), b.color, b.color + 4);
                    joints.insert(joints.end(), {static_cast<unsigned char>(b.joint), 0, 0, 0});
                    weights.insert(weights.end(), {1, 0, 0, 0});
                }
                // u x v = n, so (0, 1, 2) runs counter-clockwise seen from outside.
                indices.insert(indices.end(), {base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 2), base,
                                               static_cast<unsigned short>(base + 2), static_cast<unsigned short>(base + 3)});
            }
        }
        const size_t vertices = positions.size() / 3;
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.attributes["POSITION"] = accessor(positions, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, vertices, false,
                                                    TINYGLTF_TARGET_ARRAY_BUFFER, low, high);
        primitive.attributes["NORMAL"] = accessor(normals, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, vertices, false,
                                                  TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.attributes["COLOR_0"] = accessor(colors, 4, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, vertices,
                                                   true, TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.attributes["JOINTS_0"] = accessor(joints, 4, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, vertices,
                                                    false, TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.attributes["WEIGHTS_0"] = accessor(weights, 4, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT, vertices, false,
                                                     TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.indices = accessor(indices, 1, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, indices.size(), false,
                                     TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        tinygltf::Mesh mesh;
        mesh.name = f.file;
        mesh.primitives.push_back(primitive);
        model_.meshes.push_back(mesh);

        // Nodes: 0 the mesh, then one per joint.
        tinygltf::Node meshNode;
        meshNode.name = "mesh";
        meshNode.mesh = 0;
        meshNode.skin = 0;
        model_.nodes.push_back(meshNode);
        std::vector<Vec3> global;
        tinygltf::Skin skin;
        std::vector<float> inverseBind;
        for (size_t j = 0; j < f.joints.size(); ++j) {
            const Joint& joint = f.joints[j];
            tinygltf::Node node;
            node.name = joint.name;
            node.translation = {joint.offset.x, joint.offset.y, joint.offset.z};
            model_.nodes.push_back(node);
            Vec3 at = joint.offset;
            if (joint.parent >= 0) {
                const Vec3& p = global[static_cast<size_t>(joint.parent)];
                at = {p.x + at.x, p.y + at.y, p.z + at.z};
                model_.nodes[static_cast<size_t>(joint.parent) + 1].children.push_back(static_cast<int>(j) + 1);
            }
            global.push_back(at);
            skin.joints.push_back(static_cast<int>(j) + 1);
            // Rest joints are only moved, never turned: the inverse bind moves back.
            const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -at.x, -at.y, -at.z, 1};
            inverseBind.insert(inverseBind.end(), m, m + 16);
        }
        skin.skeleton = 1;
        skin.inverseBindMatrices =
            accessor(inverseBind, 16, TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT, f.joints.size());
        model_.skins.push_back(skin);

        for (const Clip& clip : f.clips) {
            tinygltf::Animation animation;
            animation.name = clip.name;
            for (const Track& track : clip.tracks) {
                std::vector<float> times, values;
                for (const Key& key : track.keys) {
                    times.push_back(key.time);
                    if (track.position) {
                        values.insert(values.end(), {key.value.x, key.value.y, key.value.z});
                    } else {
                        for (double c : quaternion(key.value)) values.push_back(static_cast<float>(c));
                    }
                }
                tinygltf::AnimationSampler sampler;
                sampler.input = accessor(times, 1, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_FLOAT, times.size(), false, 0,
                                         {times.front()}, {times.back()});
                sampler.output = accessor(values, track.position ? 3 : 4, track.position ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC4,
                                          TINYGLTF_COMPONENT_TYPE_FLOAT, times.size());
                sampler.interpolation = track.step ? "STEP" : "LINEAR";
                animation.samplers.push_back(sampler);
                tinygltf::AnimationChannel channel;
                channel.sampler = static_cast<int>(animation.samplers.size()) - 1;
                channel.target_node = track.joint + 1;
                channel.target_path = track.position ? "translation" : "rotation";
                animation.channels.push_back(channel);
            }
            if (!clip.events.empty()) {
                tinygltf::Value::Array events;
                for (const Event& e : clip.events) {
                    tinygltf::Value::Object event;
                    event["time"] = tinygltf::Value(static_cast<double>(e.time));
                    event["operation"] = tinygltf::Value(e.operation);
                    events.push_back(tinygltf::Value(event));
                }
                tinygltf::Value::Object extras;
                extras["events"] = tinygltf::Value(events);
                animation.extras = tinygltf::Value(extras);
            }
            model_.animations.push_back(animation);
        }
        model_.buffers[0].data.resize((model_.buffers[0].data.size() + 3) / 4 * 4, 0);

        tinygltf::Scene scene;
        scene.nodes = {0, 1};
        model_.scenes.push_back(scene);
        model_.defaultScene = 0;

        tinygltf::TinyGLTF gltf;
        std::ostringstream out;
        if (!gltf.WriteGltfSceneToStream(&model_, out, false, true)) return false;
        std::ofstream file(path, std::ios::binary);
        const std::string bytes = out.str();
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(file);
    }

private:
    tinygltf::Model model_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "content/meshes";
    Writer writer;
    for (auto make : kFigures) {
        const Figure figure = make();
        const std::string path = folder + "/" + figure.file;
        if (!writer.write(figure, path)) {
            std::fprintf(stderr, "make_figures: can't write %s\n", path.c_str());
            return 1;
        }
        std::printf("make_figures: wrote %s\n", path.c_str());
    }
    return 0;
}
