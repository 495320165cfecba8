#include "engine/render/mesh_filter.h"

#include <map>

#include "engine/animation/model_library.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/quoted.h"
#include "engine/assets/read_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/obj_mesh_loader.h"
#include "engine/render/primitive_mesh.h"

namespace engine {
namespace {


// Each file is read once; every filter naming it shares the mesh.
std::shared_ptr<Mesh> loadNamedMesh(const std::string& name, std::string& error) {
    static const std::map<std::string, PrimitiveType, std::less<>> primitives = {
        {"Cube", PrimitiveType::Cube},         {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule},
        {"Cylinder", PrimitiveType::Cylinder}, {"Plane", PrimitiveType::Plane},   {"Quad", PrimitiveType::Quad}};
    if (auto primitive = primitives.find(name); primitive != primitives.end()) return PrimitiveMesh::shared(primitive->second);
    // A path inside the mesh folder only: content never reaches outside it.
    const std::filesystem::path relative(name);
    if (!isContentPath(name) || relative.extension() != ".obj") {
        error = "the mesh " + quoteValue(name) + " is neither a built-in shape nor an .obj file in the mesh folder";
        return nullptr;
    }
    static std::map<std::filesystem::path, std::shared_ptr<Mesh>> loaded;
    const std::filesystem::path file = MeshFilter::meshFolder() / relative;
    if (auto known = loaded.find(file); known != loaded.end()) return known->second;
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing)) {
        error = "no mesh file " + quoteValue(name) + " in the mesh folder (" + MeshFilter::meshFolder().generic_string() + ")";
        return nullptr;
    }
    MeshLoad load = ObjMeshLoader::load(file);
    if (!load.mesh) {
        error = load.error;
        return nullptr;
    }
    loaded[file] = load.mesh;
    return load.mesh;
}

}  // namespace

void MeshFilter::checkMeshName(const std::string& name, ReadContext& context) {
    std::string error;
    if (!name.empty() && !loadNamedMesh(name, error)) context.error(error);
}

// One folder for OBJ files and glTF models.
ServiceSlot<const std::filesystem::path>& MeshFilter::meshFolderSlot() { return ModelLibrary::meshFolderSlot(); }

void MeshFilter::awake() {
    if (mesh_ || meshName_.empty()) return;
    std::string error;
    if (std::shared_ptr<Mesh> named = loadNamedMesh(meshName_, error)) {
        setSharedMesh(std::move(named));
    } else {
        log::error(error, &gameObject());
    }
}

}  // namespace engine
