/*
 * Reads a glTF file, binary or text, into a GltfModel: one mesh, its skeleton if it is skinned,
 * and the named clips. GltfModel::load reads the bytes and passes them to parse, which lets
 * tinygltf decode them with file access refused and then runs a GltfReader over the result. The
 * reader goes through parents, mesh node, skin, mesh and clips in that order, as each step uses
 * what the one before found. Faults are thrown from wherever they are noticed and become the error
 * text in parse. Positions, rotations, matrices and triangle order are mirrored in x on the way,
 * and all of these must change together.
 */
#include "engine/animation/gltf_model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>

namespace engine {
namespace {

// What went wrong, thrown inside the reader and turned into the load's error.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Marked noreturn, so code after a failed check can count on the check having held. The Fault is
// caught in parse, which puts the model's name in front.
[[noreturn]] void fail(const std::string& what) { throw Fault(what); }

std::string str(size_t value) { return std::to_string(value); }

// Images are not read yet (materials come with flat colours); every external file is refused,
// so a model never reaches outside what content gave it.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // Returning true tells tinygltf the image is dealt with; false would fail the whole load.
    return true;
}
bool noFileExists(const std::string&, void*) { return false; }
std::string keepPath(const std::string& path, void*) { return path; }
bool refuseRead(std::vector<unsigned char>*, std::string* error, const std::string& path, void*) {
    // Appended, not assigned, as tinygltf collects its messages in one string; parse shows that
    // string in the load's error.
    if (error) *error += "external file \"" + path + "\" is not read: embed the buffers (a .glb, or data: URIs)";
    return false;
}
bool refuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// x mirrored: see the header.
Vector3 mirrored(const Vector3& v) { return {-v.x, v.y, v.z}; }
// Mirroring x turns rotations about y and z the other way and leaves those about x alone. A
// quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
Quaternion mirrored(const Quaternion& q) { return {q.x, -q.y, -q.z, q.w}; }
// Mirrors the space on both sides of the matrix: an entry changes sign when exactly one of its
// indices is 0. Entry (0, 0) would flip twice and so stays, while the x translation at (0, 3)
// flips. Being symmetric in row and column, it works for either storage order, and applying it
// twice gives the matrix back.
Matrix4x4 mirrored(const Matrix4x4& m) {
    Matrix4x4 out = m;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if ((row == 0) != (column == 0)) out(row, column) = -m(row, column);
        }
    }
    return out;
}

bool finite(float value) { return std::isfinite(value); }

}  // namespace

// Reads one tinygltf model into a GltfModel, checking every index and length on the way.
class GltfReader {
public:
    explicit GltfReader(const tinygltf::Model& file) : file_(file) {}

    // Builds the whole model or throws a Fault; a half-read model is never returned.
    std::shared_ptr<GltfModel> read(const std::string& name) {
        auto model = std::make_shared<GltfModel>();
        model->name_ = name;
        // Comes first because readSkin and globalMatrix use parent_, and because it rules out
        // loops that globalMatrix would follow forever.
        findParents();
        const int meshNode = findMeshNode();
        const tinygltf::Node& node = file_.nodes[static_cast<size_t>(meshNode)];
        std::vector<int> jointNodes;
        // Without a skin, jointNodes stays empty and the skeleton null. The clips are still read,
        // with their duration and events, but none of their channels is kept.
        if (node.skin >= 0) {
            if (static_cast<size_t>(node.skin) >= file_.skins.size()) {
                fail("node " + str(static_cast<size_t>(meshNode)) + " names skin " + std::to_string(node.skin) +
                     " of " + str(file_.skins.size()));
            }
            model->skeleton_ = readSkin(file_.skins[static_cast<size_t>(node.skin)], jointNodes);
        }
        // A joint count of 0 tells readMesh to leave out joints and weights.
        readMesh(static_cast<size_t>(node.mesh), model->skeleton_ ? model->skeleton_->jointCount() : 0, model->geometry_);
        for (size_t a = 0; a < file_.animations.size(); ++a) {
            auto clip = readClip(a, jointNodes);
            for (const auto& earlier : model->clips_) {
                // GltfModel::clip returns the first match, so a second clip with the same name
                // could never be reached.
                if (earlier->name() == clip->name()) fail("two animations are named \"" + clip->name() + "\"");
            }
            model->clips_.push_back(std::move(clip));
        }
        return model;
    }

private:
    // --- accessors ---

    struct View {
        // Points into a buffer owned by file_, so a View is good only while the tinygltf model
        // lives.
        const uint8_t* data;
        size_t count;
        // Bytes from the start of one element to the start of the next; larger than the element
        // itself when attributes are interleaved.
        size_t stride;
        int components;
        int componentType;
        bool normalized;
    };

    // Follows accessor, buffer view and buffer, checking each index before it is used. The View it
    // returns has at least one element and lies wholly inside the buffer, so component needs no
    // bounds check. `types` lists the element shapes the caller can handle, and `what` opens each
    // message.
    View accessor(int index, const std::string& what, std::initializer_list<int> types) const {
        const std::string name = what + " (accessor " + std::to_string(index) + ")";
        if (index < 0 || static_cast<size_t>(index) >= file_.accessors.size()) {
            fail(what + " names accessor " + std::to_string(index) + " of " + str(file_.accessors.size()));
        }
        const tinygltf::Accessor& a = file_.accessors[static_cast<size_t>(index)];
        if (a.sparse.isSparse) fail(name + " is sparse; sparse accessors are not read");
        if (std::find(types.begin(), types.end(), a.type) == types.end()) fail(name + " has the wrong element type");
        const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (components <= 0 || size <= 0) fail(name + " has an unknown component type");
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= file_.bufferViews.size()) {
            fail(name + " names buffer view " + std::to_string(a.bufferView) + " of " + str(file_.bufferViews.size()));
        }
        const tinygltf::BufferView& v = file_.bufferViews[static_cast<size_t>(a.bufferView)];
        if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= file_.buffers.size()) {
            fail(name + ": its view names buffer " + std::to_string(v.buffer) + " of " + str(file_.buffers.size()));
        }
        const std::vector<unsigned char>& buffer = file_.buffers[static_cast<size_t>(v.buffer)].data;
        const size_t element = static_cast<size_t>(components) * static_cast<size_t>(size);
        // A byteStride of 0 means tightly packed: three floats then advance by 12 bytes.
        const size_t stride = v.byteStride ? v.byteStride : element;
        if (stride < element) fail(name + " has elements wider than its view's stride");
        // Every length is checked before it is multiplied, so a huge count cannot wrap around.
        if (v.byteOffset > buffer.size() || v.byteLength > buffer.size() - v.byteOffset) {
            fail(name + ": its view lies outside its buffer");
        }
        if (a.count == 0) fail(name + " has no elements");
        // The count is limited before the multiplication below. The extra 1 is there because the
        // last element need not fill a whole stride: two 12-byte elements with stride 16 fit in 28
        // bytes, and 28 / 16 + 1 allows 2. A third is refused.
        if (a.byteOffset > v.byteLength || a.count > v.byteLength / stride + 1) fail(name + " reads past the end of its buffer");
        // The end of the last element, counted from the start of the view: for the two elements
        // above, 0 + 1 * 16 + 12 = 28.
        const size_t reach = a.byteOffset + (a.count - 1) * stride + element;
        if (reach > v.byteLength) fail(name + " reads past the end of its buffer");
        // The view's offset in the buffer and the accessor's offset in the view add up.
        return View{buffer.data() + v.byteOffset + a.byteOffset, a.count, stride, components, a.componentType, a.normalized};
    }

    // Reads one number of one element as a double, which holds each integer type read here
    // exactly. `element` and `c` must be within the view's count and components; they are not
    // checked.
    static double component(const View& view, size_t element, int c) {
        const uint8_t* at = view.data + element * view.stride;
        auto read = [&](auto sample) {
            // Copied with memcpy because the file's data need not be aligned for the type. The
            // argument's value is overwritten; it is passed for its type.
            std::memcpy(&sample, at + static_cast<size_t>(c) * sizeof(sample), sizeof(sample));
            return sample;
        };
        switch (view.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: return read(float{});
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
                const double x = read(uint8_t{});
                // Normalised bytes map 0..255 to 0..1, so 255 gives exactly 1.
                return view.normalized ? x / 255.0 : x;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                const double x = read(uint16_t{});
                return view.normalized ? x / 65535.0 : x;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return read(uint32_t{});
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const double x = read(int8_t{});
                // Signed bytes have one more negative value than positive: -128 / 127 is about
                // -1.008, so it is held at -1. Shorts have the same case at -32768.
                return view.normalized ? std::max(x / 127.0, -1.0) : x;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                const double x = read(int16_t{});
                return view.normalized ? std::max(x / 32767.0, -1.0) : x;
            }
            default: return 0.0;
        }
    }

    // Float data: float components, or normalised integers.
    std::vector<float> floats(int index, const std::string& what, std::initializer_list<int> types) const {
        // The result is flat, element after element: two VEC3 elements give six floats. It is
        // never empty, since accessor refuses a count of 0.
        const View view = accessor(index, what, types);
        // Unnormalised integers are refused here; for indices and joint numbers there is wholes.
        if (view.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !view.normalized) {
            fail(what + " (accessor " + std::to_string(index) + ") holds whole numbers where numbers are wanted");
        }
        std::vector<float> out;
        out.reserve(view.count * static_cast<size_t>(view.components));
        for (size_t e = 0; e < view.count; ++e) {
            for (int c = 0; c < view.components; ++c) {
                const auto value = static_cast<float>(component(view, e, c));
                // Checked here once, so the mesh, skin and clip code can work with these values
                // without testing for NaN or infinity.
                if (!finite(value)) fail(what + " (accessor " + std::to_string(index) + ") holds a number that is not finite");
                out.push_back(value);
            }
        }
        return out;
    }

    // Whole-number data: unsigned integer components, not normalised.
    std::vector<uint32_t> wholes(int index, const std::string& what, std::initializer_list<int> types) const {
        const View view = accessor(index, what, types);
        const int t = view.componentType;
        // Signed types are refused, so a negative index cannot turn into a huge unsigned one.
        if (view.normalized || (t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
            fail(what + " (accessor " + std::to_string(index) + ") must hold unsigned whole numbers");
        }
        std::vector<uint32_t> out;
        out.reserve(view.count * static_cast<size_t>(view.components));
        for (size_t e = 0; e < view.count; ++e) {
            // The way through double loses nothing, as a double holds each 32-bit unsigned value
            // exactly.
            for (int c = 0; c < view.components; ++c) out.push_back(static_cast<uint32_t>(component(view, e, c)));
        }
        return out;
    }

    // --- nodes ---

    void findParents() {
        // Records the parent of each node, with -1 for a root, by turning the file's child lists
        // around. Throws unless the nodes form proper trees.
        parent_.assign(file_.nodes.size(), -1);
        for (size_t n = 0; n < file_.nodes.size(); ++n) {
            for (int child : file_.nodes[n].children) {
                if (child < 0 || static_cast<size_t>(child) >= file_.nodes.size()) {
                    fail("node " + str(n) + " has child " + std::to_string(child) + " of " + str(file_.nodes.size()));
                }
                // Also catches a node that lists the same child twice, and one that lists itself.
                if (parent_[static_cast<size_t>(child)] != -1 || static_cast<size_t>(child) == n) {
                    fail("node " + std::to_string(child) + " has more than one parent");
                }
                parent_[static_cast<size_t>(child)] = static_cast<int>(n);
            }
        }
        // A loop of parents would never reach a root.
        for (size_t n = 0; n < file_.nodes.size(); ++n) {
            int at = static_cast<int>(n);
            for (size_t steps = 0; at >= 0; ++steps) {
                // A path without a loop visits each node at most once, so taking more steps than
                // there are nodes proves a loop. If two nodes are each other's child, the walk
                // fails at step 3.
                if (steps > file_.nodes.size()) fail("the parents of node " + str(n) + " go round in a loop");
                at = parent_[static_cast<size_t>(at)];
            }
        }
    }

    // Picks the single node whose mesh and skin make up the model. If node 0 draws a plain mesh
    // and nodes 2 and 5 draw skinned ones, the answer is 2. Mesh indices are checked on each node,
    // including those not chosen, so readMesh can use the result directly.
    int findMeshNode() const {
        int found = -1;
        for (size_t n = 0; n < file_.nodes.size(); ++n) {
            const tinygltf::Node& node = file_.nodes[n];
            if (node.mesh < 0) continue;
            if (static_cast<size_t>(node.mesh) >= file_.meshes.size()) {
                fail("node " + str(n) + " names mesh " + std::to_string(node.mesh) + " of " + str(file_.meshes.size()));
            }
            // The first skinned mesh, else the first mesh.
            if (found < 0 || (node.skin >= 0 && file_.nodes[static_cast<size_t>(found)].skin < 0)) found = static_cast<int>(n);
        }
        if (found < 0) fail("no node draws a mesh");
        return found;
    }

    // The node's translation, rotation and scale, already mirrored. A part the file leaves out
    // keeps JointPose's default. The node's matrix is not looked at here; localMatrix handles that
    // case.
    JointPose localPose(size_t n) const {
        const tinygltf::Node& node = file_.nodes[n];
        JointPose pose;
        // Returns true when the field is present and well formed, false when it is absent, and
        // throws otherwise.
        auto numbers = [&](const std::vector<double>& values, size_t count, const char* what) {
            if (!values.empty() && values.size() != count) fail("node " + str(n) + "'s " + what + " has the wrong size");
            for (double v : values) {
                // Tested as a float, the type it is stored in, so a double too large for a float
                // is refused too.
                if (!std::isfinite(static_cast<float>(v))) fail("node " + str(n) + "'s " + what + " is not finite");
            }
            return !values.empty();
        };
        if (numbers(node.translation, 3, "translation")) {
            pose.position = mirrored(Vector3{static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                                             static_cast<float>(node.translation[2])});
        }
        if (numbers(node.rotation, 4, "rotation")) {
            // glTF writes x, y, z, w. Normalising removes the rounding left by the exporter.
            pose.rotation = mirrored(Quaternion{static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
                                                static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3])})
                                .normalized();
        }
        if (numbers(node.scale, 3, "scale")) {
            // Not mirrored: stretching along an axis is the same on both sides of the mirror.
            pose.scale = Vector3{static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                                 static_cast<float>(node.scale[2])};
        }
        return pose;
    }

    // A node is placed either by a matrix or by separate parts; when a matrix is present it is
    // used and the parts are ignored.
    Matrix4x4 localMatrix(size_t n) const {
        const tinygltf::Node& node = file_.nodes[n];
        if (node.matrix.empty()) return localPose(n).matrix();
        if (node.matrix.size() != 16) fail("node " + str(n) + "'s matrix has the wrong size");
        Matrix4x4 m;
        for (size_t i = 0; i < 16; ++i) {
            // Copied in file order, so Matrix4x4::m has to be laid out column by column as in
            // glTF.
            m.m[i] = static_cast<float>(node.matrix[i]);
            if (!finite(m.m[i])) fail("node " + str(n) + "'s matrix is not finite");
        }
        return mirrored(m);
    }

    // Walks from the node up to its root, putting each parent's matrix on the left: for root R,
    // parent P and node N the result is R * P * N. This needs a default-constructed Matrix4x4 to
    // be the identity, and it ends because findParents has ruled out loops.
    Matrix4x4 globalMatrix(int n) const {
        Matrix4x4 m;
        for (int at = n; at >= 0; at = parent_[static_cast<size_t>(at)]) m = localMatrix(static_cast<size_t>(at)) * m;
        return m;
    }

    // --- skin, mesh, clips ---

    std::shared_ptr<const Skeleton> readSkin(const tinygltf::Skin& skin, std::vector<int>& jointNodes) const {
        // Builds the skeleton and fills `jointNodes` with the node of each joint. Joint numbers
        // are positions in the skin's list, the same numbers JOINTS_0 uses in the mesh, so the
        // order must not change.
        const size_t count = skin.joints.size();
        if (count == 0) fail("the skin has no joints");
        if (count > Skeleton::kMaximumJoints) {
            fail("the skin has " + str(count) + " joints; a skinned mesh may have at most " + str(Skeleton::kMaximumJoints));
        }
        std::vector<float> inverse;
        if (skin.inverseBindMatrices >= 0) {
            inverse = floats(skin.inverseBindMatrices, "the skin's inverse bind matrices", {TINYGLTF_TYPE_MAT4});
            // Each matrix takes 16 floats, so a skin of 20 joints needs exactly 320. When the skin
            // names no accessor, the joints keep their default inverseBind.
            if (inverse.size() != count * 16) fail("the skin has " + str(count) + " joints but " + str(inverse.size() / 16) + " inverse bind matrices");
        }
        jointNodes.clear();
        std::vector<Skeleton::Joint> joints(count);
        for (size_t j = 0; j < count; ++j) {
            const int node = skin.joints[j];
            if (node < 0 || static_cast<size_t>(node) >= file_.nodes.size()) {
                fail("skin joint " + str(j) + " names node " + std::to_string(node) + " of " + str(file_.nodes.size()));
            }
            // A repeated node would give one node two joint numbers, and the parent search below
            // would find only the first.
            if (std::find(jointNodes.begin(), jointNodes.end(), node) != jointNodes.end()) {
                fail("node " + std::to_string(node) + " is a joint of the skin twice");
            }
            jointNodes.push_back(node);
        }
        // A separate loop, because a joint may be listed before its parent; jointNodes has to be
        // complete before parents are searched for.
        for (size_t j = 0; j < count; ++j) {
            const auto n = static_cast<size_t>(jointNodes[j]);
            Skeleton::Joint& joint = joints[j];
            joint.name = file_.nodes[n].name;
            if (joint.name.empty()) fail("skin joint " + str(j) + " (node " + str(n) + ") has no name; clips find joints by name");
            for (size_t k = 0; k < j; ++k) {
                if (joints[k].name == joint.name) fail("two joints are named \"" + joint.name + "\"");
            }
            // Clips key position, rotation and scale one by one, and localPose does not read the
            // matrix, so such a joint would silently get a default rest pose.
            if (!file_.nodes[n].matrix.empty()) {
                fail("joint \"" + joint.name + "\" is placed by a matrix; write its translation, rotation and scale");
            }
            joint.rest = localPose(n);
            if (!inverse.empty()) {
                std::memcpy(joint.inverseBind.m, &inverse[j * 16], sizeof joint.inverseBind.m);
                // The bind matrices must be mirrored like the vertices and the rest pose, or the
                // skin would not line up with its skeleton.
                joint.inverseBind = mirrored(joint.inverseBind);
            }
            const int parent = parent_[n];
            const auto inSkin = std::find(jointNodes.begin(), jointNodes.end(), parent);
            if (parent >= 0 && inSkin != jointNodes.end()) {
                // The position in the skin's list, not the node number: if the joints are nodes 7,
                // 4, 9 and the parent is node 4, this is 1.
                joint.parent = static_cast<int>(inSkin - jointNodes.begin());
            } else {
                joint.parent = -1;
                // Only the direct parent decides: if it is not in the skin, the joint is a root.
                // The transforms of the nodes over it, such as an armature node that scales the
                // figure, are combined here so they are not lost.
                joint.above = parent >= 0 ? globalMatrix(parent) : Matrix4x4::identity();
            }
        }
        auto skeleton = std::make_shared<Skeleton>();
        if (!skeleton->setJoints(std::move(joints))) fail("the skin's joints do not form a tree");
        return skeleton;
    }

    // Joins the mesh's primitives into shared vertex lists, with one submesh of indices for each
    // primitive. `index` was checked by findMeshNode. Present lists in `out` end up with one entry
    // per position, so a vertex has the same index in each.
    void readMesh(size_t index, size_t jointCount, GltfModel::Geometry& out) const {
        const tinygltf::Mesh& mesh = file_.meshes[index];
        if (mesh.primitives.empty()) fail("mesh " + str(index) + " has no primitives");
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            const tinygltf::Primitive& primitive = mesh.primitives[p];
            const std::string where = "primitive " + str(p);
            // tinygltf leaves the mode at -1 when the file gives none, and glTF's default is
            // triangles.
            if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES) fail(where + " is not made of triangles");
            if (!primitive.targets.empty()) fail(where + " has morph targets; they are not read");
            // Gives the accessor's number, or -1 when the primitive lacks the attribute.
            auto attribute = [&](const char* key) {
                auto it = primitive.attributes.find(key);
                return it == primitive.attributes.end() ? -1 : it->second;
            };
            const int positionIndex = attribute("POSITION");
            if (positionIndex < 0) fail(where + " has no POSITION");
            const std::vector<float> positions = floats(positionIndex, where + " POSITION", {TINYGLTF_TYPE_VEC3});
            const size_t vertices = positions.size() / 3;
            // Where this primitive's vertices begin in the shared lists. It must be taken before
            // any positions are added, as the lists below are padded up to it and the indices are
            // shifted by it.
            const size_t first = out.positions.size();
            // Keeps the 32-bit index shift further down from overflowing.
            if (first + vertices > std::numeric_limits<uint32_t>::max() / 2) fail(where + " has too many vertices");
            auto perVertex = [&](const std::vector<float>& values, size_t width, const char* what) {
                if (values.size() != vertices * width) fail(where + " " + what + " has not one entry per vertex");
            };
            for (size_t v = 0; v < vertices; ++v) out.positions.push_back(mirrored(Vector3{positions[v * 3], positions[v * 3 + 1], positions[v * 3 + 2]}));

            // Optional lists: when one primitive has one, every vertex gets an entry.
            if (const int normal = attribute("NORMAL"); normal >= 0) {
                const std::vector<float> n = floats(normal, where + " NORMAL", {TINYGLTF_TYPE_VEC3});
                perVertex(n, 3, "NORMAL");
                // Pads for earlier primitives without normals. If the first has 100 vertices and
                // no normals and the second has 50 with them, 100 upward normals go in before the
                // 50. When no one is missing, this changes nothing.
                out.normals.resize(first, Vector3::up());
                for (size_t v = 0; v < vertices; ++v) out.normals.push_back(mirrored(Vector3{n[v * 3], n[v * 3 + 1], n[v * 3 + 2]}));
            }
            if (const int color = attribute("COLOR_0"); color >= 0) {
                // The accessor is looked up separately because floats returns a flat list that
                // does not tell three components from four.
                const View view = accessor(color, where + " COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4});
                const std::vector<float> c = floats(color, where + " COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4});
                const auto width = static_cast<size_t>(view.components);
                perVertex(c, width, "COLOR_0");
                // Vertices of earlier primitives without colours become opaque white.
                out.colors.resize(first, Color32{255, 255, 255, 255});
                // Clamped first, so values outside 0..1 cannot wrap around in a byte; then
                // rounded, so 0.5 becomes 127.5 and then 128.
                auto byte = [](float x) { return static_cast<uint8_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
                for (size_t v = 0; v < vertices; ++v) {
                    const float* at = &c[v * width];
                    // Colours with three components are given full alpha.
                    out.colors.push_back(Color32{byte(at[0]), byte(at[1]), byte(at[2]), width == 4 ? byte(at[3]) : uint8_t{255}});
                }
            }
            if (const int uv = attribute("TEXCOORD_0"); uv >= 0) {
                const std::vector<float> t = floats(uv, where + " TEXCOORD_0", {TINYGLTF_TYPE_VEC2});
                perVertex(t, 2, "TEXCOORD_0");
                out.uv.resize(first);
                // glTF's v runs down the picture; ours runs up.
                for (size_t v = 0; v < vertices; ++v) out.uv.push_back(Vector2{t[v * 2], 1.0f - t[v * 2 + 1]});
            }
            const int jointsIndex = attribute("JOINTS_0"), weightsIndex = attribute("WEIGHTS_0");
            if ((jointsIndex >= 0) != (weightsIndex >= 0)) fail(where + " has JOINTS_0 or WEIGHTS_0 without the other");
            // For a mesh without a skin, joints and weights in the file are passed over.
            if (jointCount > 0) {
                if (jointsIndex < 0) fail(where + " of a skinned mesh has no JOINTS_0 and WEIGHTS_0");
                const std::vector<uint32_t> j = wholes(jointsIndex, where + " JOINTS_0", {TINYGLTF_TYPE_VEC4});
                const std::vector<float> w = floats(weightsIndex, where + " WEIGHTS_0", {TINYGLTF_TYPE_VEC4});
                if (j.size() != vertices * 4 || w.size() != vertices * 4) fail(where + " JOINTS_0 or WEIGHTS_0 has not one entry per vertex");
                for (size_t v = 0; v < vertices; ++v) {
                    std::array<uint16_t, 4> joints{};
                    std::array<float, 4> weights{};
                    float total = 0;
                    for (size_t k = 0; k < 4; ++k) {
                        const uint32_t joint = j[v * 4 + k];
                        const float weight = w[v * 4 + k];
                        if (weight < 0.0f) fail(where + " vertex " + str(v) + " has a negative weight");
                        // The joint number is tested only when its weight counts, because unused
                        // slots may hold any number; those are set to joint 0 below.
                        if (weight > 0.0f && joint >= jointCount) {
                            fail(where + " vertex " + str(v) + " follows joint " + std::to_string(joint) + " of the skin's " + str(jointCount));
                        }
                        joints[k] = weight > 0.0f ? static_cast<uint16_t>(joint) : uint16_t{0};
                        weights[k] = weight;
                        total += weight;
                    }
                    // Has to come before the division, which a total of 0 would spoil.
                    if (!(total > 0.0f)) fail(where + " vertex " + str(v) + " has no weight");
                    // Scales the four weights to add up to 1: 0.5, 0.25, 0, 0 has a total of 0.75
                    // and becomes 0.667, 0.333, 0, 0.
                    for (float& weight : weights) weight /= total;
                    out.joints.push_back(joints);
                    out.weights.push_back(weights);
                }
            }

            std::vector<uint32_t> indices;
            if (primitive.indices >= 0) {
                indices = wholes(primitive.indices, where + " indices", {TINYGLTF_TYPE_SCALAR});
            } else {
                // A primitive without indices uses its vertices in order, three to a triangle.
                for (size_t v = 0; v < vertices; ++v) indices.push_back(static_cast<uint32_t>(v));
            }
            if (indices.size() % 3 != 0) fail(where + " has " + str(indices.size()) + " indices, not a multiple of 3");
            for (uint32_t& i : indices) {
                // Compared with this primitive's own vertex count before the shift, so an index
                // cannot reach into another primitive's vertices. Index 4 of a primitive starting
                // at vertex 100 becomes 104.
                if (i >= vertices) fail(where + " index " + std::to_string(i) + " is beyond its " + str(vertices) + " vertices");
                i += static_cast<uint32_t>(first);
            }
            // Mirroring x turns each triangle's winding around, so two corners are swapped to keep
            // its front in front: 0, 1, 2 becomes 0, 2, 1.
            for (size_t t = 0; t < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
            out.submeshes.push_back(std::move(indices));
        }
        // A list some primitives had and the last did not is filled up to every vertex.
        const size_t total = out.positions.size();
        // A list that no primitive had stays empty, which marks it as absent.
        if (!out.normals.empty()) out.normals.resize(total, Vector3::up());
        if (!out.colors.empty()) out.colors.resize(total, Color32{255, 255, 255, 255});
        if (!out.uv.empty()) out.uv.resize(total);
    }

    // Reads one animation into a clip, with keys mirrored like the rest pose and joints named
    // instead of numbered. Channels are checked in full even if they are then left out, so a
    // faulty file fails whichever nodes it moves.
    std::shared_ptr<const AnimationClip> readClip(size_t index, const std::vector<int>& jointNodes) const {
        const tinygltf::Animation& animation = file_.animations[index];
        const std::string where = animation.name.empty() ? "animation " + str(index) : "animation \"" + animation.name + "\"";
        if (animation.name.empty()) fail(where + " has no name; content names clips by name");
        std::vector<AnimationClip::Channel> channels;
        float duration = 0;
        for (size_t c = 0; c < animation.channels.size(); ++c) {
            const tinygltf::AnimationChannel& in = animation.channels[c];
            const std::string at = where + " channel " + str(c);
            if (in.target_node < 0 || static_cast<size_t>(in.target_node) >= file_.nodes.size()) {
                fail(at + " names node " + std::to_string(in.target_node) + " of " + str(file_.nodes.size()));
            }
            if (in.sampler < 0 || static_cast<size_t>(in.sampler) >= animation.samplers.size()) {
                fail(at + " names sampler " + std::to_string(in.sampler) + " of " + str(animation.samplers.size()));
            }
            AnimationClip::Channel out;
            // Numbers per key: three for translation and scale, four for a rotation.
            int width = 3;
            if (in.target_path == "translation") {
                out.path = AnimationClip::Path::Position;
            } else if (in.target_path == "rotation") {
                out.path = AnimationClip::Path::Rotation;
                width = 4;
            } else if (in.target_path == "scale") {
                out.path = AnimationClip::Path::Scale;
            } else {
                fail(at + " keys \"" + in.target_path + "\"; only translation, rotation and scale are played");
            }
            const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<size_t>(in.sampler)];
            if (sampler.interpolation == "LINEAR") {
                out.interpolation = AnimationClip::Interpolation::Linear;
            } else if (sampler.interpolation == "STEP") {
                out.interpolation = AnimationClip::Interpolation::Step;
            } else if (sampler.interpolation == "CUBICSPLINE") {
                fail(at + " has cubic-spline keys; export the clip with linear or step keys");
            } else {
                fail(at + " has unknown interpolation \"" + sampler.interpolation + "\"");
            }
            out.times = floats(sampler.input, at + " times", {TINYGLTF_TYPE_SCALAR});
            for (size_t k = 0; k < out.times.size(); ++k) {
                // Each time must be greater than the one before, so no two keys share a moment.
                // The first may be later than 0.
                if (out.times[k] < 0.0f || (k > 0 && out.times[k] <= out.times[k - 1])) fail(at + " times do not rise from 0");
            }
            out.values = floats(sampler.output, at + " values", {width == 4 ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3});
            // One value per time is needed: 10 rotation keys take 40 floats.
            if (out.values.size() != out.times.size() * static_cast<size_t>(width)) {
                fail(at + " has " + str(out.times.size()) + " times but " + str(out.values.size() / static_cast<size_t>(width)) + " values");
            }
            // The clip lasts until the latest key of its channels: with last keys at 1.2 and 2 s,
            // it is 2 s. This stands before the joint test, so channels that are not played still
            // count. back() is valid because floats never returns an empty list.
            duration = std::max(duration, out.times.back());
            // Channels of nodes that are not joints would move the whole figure: not played.
            const auto joint = std::find(jointNodes.begin(), jointNodes.end(), in.target_node);
            if (joint == jointNodes.end()) continue;
            // readSkin has made sure that joint names are present and unique, so the name
            // identifies the joint.
            out.joint = file_.nodes[static_cast<size_t>(in.target_node)].name;
            for (size_t k = 0; k < out.times.size(); ++k) {
                // The flat list is changed in place; v points at the first number of key k. Scale
                // keys need no change.
                float* v = &out.values[k * static_cast<size_t>(width)];
                if (out.path == AnimationClip::Path::Position) {
                    v[0] = -v[0];
                } else if (out.path == AnimationClip::Path::Rotation) {
                    const Quaternion q = mirrored(Quaternion{v[0], v[1], v[2], v[3]}).normalized();
                    v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
                }
            }
            channels.push_back(std::move(out));
        }
        // Read after the channels, since event times are checked against the finished duration.
        std::vector<AnimationClip::Event> events = readEvents(animation.extras, where, duration);
        return std::make_shared<AnimationClip>(animation.name, duration, std::move(channels), std::move(events));
    }

    // Takes events from the "events" list in the animation's extras. A clip without that list
    // simply has none; a list that is there but malformed fails the load. Events are returned in
    // file order.
    static std::vector<AnimationClip::Event> readEvents(const tinygltf::Value& extras, const std::string& where, float duration) {
        std::vector<AnimationClip::Event> events;
        if (!extras.IsObject() || !extras.Has("events")) return events;
        const tinygltf::Value& list = extras.Get("events");
        if (!list.IsArray()) fail(where + " extras.events is not a list");
        for (size_t e = 0; e < list.ArrayLen(); ++e) {
            const tinygltf::Value& item = list.Get(static_cast<int>(e));
            const std::string at = where + " event " + str(e);
            // Get gives a null value for a missing key, so the type tests refuse a missing field
            // as well as one of the wrong type.
            if (!item.IsObject() || !item.Get("time").IsNumber() || !item.Get("operation").IsString()) {
                fail(at + " needs a time and an operation");
            }
            AnimationClip::Event event;
            // Narrowed to float like the key times, so an event written at the very end of the
            // clip compares equal to the duration.
            event.time = static_cast<float>(item.Get("time").GetNumberAsDouble());
            event.operation = item.Get("operation").Get<std::string>();
            if (item.Has("argument")) {
                if (!item.Get("argument").IsString()) fail(at + " argument is not a text");
                event.argument = item.Get("argument").Get<std::string>();
            }
            if (event.operation.empty()) fail(at + " names no operation");
            // Both ends are allowed. The test is phrased so that NaN fails it too.
            if (!(event.time >= 0.0f && event.time <= duration)) {
                fail(at + " at " + std::to_string(event.time) + " s lies outside the clip's " + std::to_string(duration) + " s");
            }
            events.push_back(std::move(event));
        }
        return events;
    }

    // Held by reference, so the tinygltf model must outlive the reader; in parse it does.
    const tinygltf::Model& file_;
    // The parent of each node, or -1 for a root. Empty until findParents has run.
    std::vector<int> parent_;
};

// Null when no clip has the name. The clip is shared, so it stays alive for the caller even after
// the model is gone.
std::shared_ptr<const AnimationClip> GltfModel::clip(std::string_view clipName) const {
    for (const auto& c : clips_) {
        if (c->name() == clipName) return c;
    }
    return nullptr;
}

// Returns either a model and an empty error, or no model and a message that starts with `name`.
GltfLoad GltfModel::parse(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.size() > kMaximumFileBytes) return {nullptr, name + ": the file is larger than " + str(kMaximumFileBytes) + " bytes"};
    tinygltf::TinyGLTF loader;
    // The image and file callbacks must be set before loading, as tinygltf calls them while it
    // parses.
    loader.SetImageLoader(&skipImage, nullptr);
    loader.SetFsCallbacks(tinygltf::FsCallbacks{&noFileExists, &keepPath, &refuseRead, &refuseWrite, nullptr});
    tinygltf::Model file;
    std::string error, warning;
    // A binary file starts with these four bytes. Anything else, including input shorter than
    // that, is tried as text and fails there if it is not glTF.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    bool read = false;
    try {
        if (binary) {
            read = loader.LoadBinaryFromMemory(&file, &error, &warning, bytes.data(), static_cast<unsigned int>(bytes.size()), "");
        } else {
            const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            read = loader.LoadASCIIFromString(&file, &error, &warning, text.data(), static_cast<unsigned int>(text.size()), "");
        }
    } catch (const std::exception& e) {
        read = false;
        // An exception from the decoder is treated like an ordinary failed read and reported the
        // same way.
        error = e.what();
    }
    if (!read) {
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        return {nullptr, name + ": not a readable glTF file" + (error.empty() ? std::string() : " (" + error + ")")};
    }
    try {
        // The reader copies what it keeps into the model's own lists, so `file` may go away when
        // this returns.
        return {GltfReader(file).read(name), {}};
    } catch (const Fault& fault) {
        return {nullptr, name + ": " + fault.what()};
    }
}

GltfLoad GltfModel::load(const std::filesystem::path& file, const std::string& name) {
    // With an error code, file_size reports a missing or unreadable file here instead of throwing.
    std::error_code failed;
    const auto size = std::filesystem::file_size(file, failed);
    if (failed) return {nullptr, name + ": can't read the file"};
    // Compared before the buffer is allocated, so an oversized file costs no memory. parse checks
    // again for the bytes it is handed.
    if (size > kMaximumFileBytes) return {nullptr, name + ": the file is larger than " + str(kMaximumFileBytes) + " bytes"};
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // This one test covers a file that could not be opened and one that turned out shorter than
    // its reported size. An empty file passes and is then refused by parse.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return {nullptr, name + ": can't read the file"};
    }
    return parse(bytes, name);
}

}  // namespace engine
