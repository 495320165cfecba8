/*
 * Turns a content name into a shared mesh and back into its name. A name is tried against the
 * built-in shapes first, then as a file in the mesh folder, which is parsed on first use and
 * cached. Both routes record the mesh's address with its name, and the reverse lookup reads that
 * record.
 */
#include "engine/render/named_mesh.h"

#include <filesystem>
#include <map>

#include "engine/assets/asset_database.h"
#include "engine/assets/quoted.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/obj_mesh_loader.h"
#include "engine/render/primitive_mesh.h"

namespace engine {
namespace {

const std::map<std::string, PrimitiveType, std::less<>>& primitives() {
    static const std::map<std::string, PrimitiveType, std::less<>> shapes = {
        {"Cube", PrimitiveType::Cube},         {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule},
        {"Cylinder", PrimitiveType::Cylinder}, {"Plane", PrimitiveType::Plane},   {"Quad", PrimitiveType::Quad}};
    return shapes;
}

// The file cache owns its meshes and never drops one, so the addresses of file meshes used as keys
// in the second map stay valid.
struct Loaded {
    std::map<std::filesystem::path, std::shared_ptr<Mesh>> byFile;
    std::map<const Mesh*, std::string> names;  // what content called each mesh handed out
};

Loaded& loaded() {
    static Loaded meshes;
    return meshes;
}

}  // namespace

std::shared_ptr<Mesh> NamedMesh::load(const std::string& name, std::string& error) {
    if (auto primitive = primitives().find(name); primitive != primitives().end()) {
        std::shared_ptr<Mesh> shape = PrimitiveMesh::shared(primitive->second);
        // Leaves an existing entry alone, so repeated loads of a shape change nothing.
        loaded().names.emplace(shape.get(), name);
        return shape;
    }
    // A path inside the mesh folder only: content never reaches outside it.
    const std::filesystem::path relative(name);
    // Tested before the name is joined to the folder. The extension is compared exactly, so ".OBJ"
    // is refused.
    if (!isContentPath(name) || relative.extension() != ".obj") {
        error = "the mesh " + quoteValue(name) + " is neither a built-in shape nor an .obj file in the mesh folder";
        return nullptr;
    }
    const std::filesystem::path file = MeshFilter::meshFolder() / relative;
    // A cached file is returned without looking at the disk, so later edits or removal go
    // unnoticed.
    if (auto known = loaded().byFile.find(file); known != loaded().byFile.end()) return known->second;
    std::error_code missing;
    // With the error code this does not throw on a file system error; the file then counts as
    // missing.
    if (!std::filesystem::is_regular_file(file, missing)) {
        error = "no mesh file " + quoteValue(name) + " in the mesh folder (" + MeshFilter::meshFolder().generic_string() + ")";
        return nullptr;
    }
    MeshLoad load = ObjMeshLoader::load(file);
    // A failure is not cached, so the next call reads the file again.
    if (!load.mesh) {
        error = load.error;
        return nullptr;
    }
    loaded().byFile[file] = load.mesh;
    // The generic form has forward slashes on every platform, so the name reads the same
    // everywhere.
    loaded().names[load.mesh.get()] = relative.generic_string();
    return load.mesh;
}

std::string NamedMesh::nameOf(const Mesh* mesh) {
    if (!mesh) return {};
    // Uses find, since indexing the map would add an empty entry for each unknown mesh.
    auto found = loaded().names.find(mesh);
    return found == loaded().names.end() ? std::string() : found->second;
}

}  // namespace engine
