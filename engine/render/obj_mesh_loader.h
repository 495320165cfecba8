#pragma once
// Meshes from OBJ files, the plain text format every modelling tool exports. The subset read:
//   v x y z            a position            vt u v      a texture coordinate
//   vn x y z           a normal              f a b c ... a face (more than three corners: a fan)
//   usemtl name        later faces go to the submesh of that name (submeshes in order of first use)
// Corners are `v`, `v/vt`, `v//vn` or `v/vt/vn`, 1-based, or negative to count back from the
// latest. Comments (#), `o`, `g`, `s` and `mtllib` lines are skipped; anything else is an error.
//
// OBJ is right-handed with counter-clockwise front faces; the loader mirrors x (so the model
// looks as it did in the tool, facing +z in the world's left-handed space) and reverses each
// triangle, so fronts wind clockwise as Mesh says.
// A file without normals gets smooth normals.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

struct MeshLoad {
    std::shared_ptr<Mesh> mesh;  // nullptr on error
    std::string error;           // "<name>:<line>: what is wrong"
    bool ok() const { return mesh != nullptr; }
};

class ObjMeshLoader {
public:
    // `name` names the mesh and the errors.
    static MeshLoad parse(std::string_view text, const std::string& name);
    static MeshLoad load(const std::filesystem::path& file);
};

}  // namespace engine
