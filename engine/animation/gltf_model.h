#pragma once
// GltfModel: a figure read from a glTF 2.0 file (binary .glb or text .gltf with its buffers
// embedded): the geometry of its first mesh (one submesh per primitive), the skin that bends it
// and the animation clips it carries. Content names the file from the mesh folder ("figure.glb")
// and a clip as file and name ("figure.glb#walk").
//
// Read: triangle primitives with POSITION and optionally NORMAL, COLOR_0, TEXCOORD_0, JOINTS_0
// and WEIGHTS_0; the skin's joints (placed by translation, rotation and scale) and inverse bind
// matrices; clips keying joints in translation, rotation and scale, with LINEAR or STEP keys.
// Clip events are written in an animation's extras: {"events": [{"time": 0.3, "operation":
// "animationEventAttack", "argument": ""}]}. Cubic-spline keys, sparse accessors, morph targets
// and external buffer files are refused with an error; channels of nodes that are no joints are
// skipped (root motion is not played).
//
// glTF is right-handed; the world is left-handed. Like the OBJ reader, x is mirrored (the figure
// faces +z as it did in the tool) and triangles are turned round, so fronts wind as Mesh says.
//
// A broken file is an error naming it ("figure.glb: accessor 4 reads past the end of its
// buffer"), never a crash: every index, count and length is checked against what the file holds.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/skeleton.h"
#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class GltfModel;

struct GltfLoad {
    std::shared_ptr<const GltfModel> model;  // nullptr on error
    std::string error;
    bool ok() const { return model != nullptr; }
};

class GltfModel {
public:
    // Largest file read: a figure for a phone is far smaller.
    static constexpr size_t kMaximumFileBytes = 64u << 20;

    struct Geometry {
        std::vector<Vector3> positions;
        std::vector<Vector3> normals;  // empty, or one per vertex
        std::vector<Color32> colors;   // empty, or one per vertex
        std::vector<Vector2> uv;       // empty, or one per vertex
        std::vector<std::array<uint16_t, 4>> joints;  // empty without a skin, else one per vertex
        std::vector<std::array<float, 4>> weights;    // as joints; each vertex's weights add up to 1
        std::vector<std::vector<uint32_t>> submeshes;  // triangle indices, fronts clockwise
    };

    const std::string& name() const { return name_; }
    const Geometry& geometry() const { return geometry_; }
    // nullptr when the mesh has no skin.
    const std::shared_ptr<const Skeleton>& skeleton() const { return skeleton_; }
    const std::vector<std::shared_ptr<const AnimationClip>>& clips() const { return clips_; }
    // nullptr when the file has no clip of that name.
    std::shared_ptr<const AnimationClip> clip(std::string_view clipName) const;

    // `name` names the model and its errors. Binary when the bytes start with the glb magic.
    static GltfLoad parse(std::span<const uint8_t> bytes, const std::string& name);
    static GltfLoad load(const std::filesystem::path& file, const std::string& name);

private:
    friend class GltfReader;
    std::string name_;
    Geometry geometry_;
    std::shared_ptr<const Skeleton> skeleton_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
};

}  // namespace engine
