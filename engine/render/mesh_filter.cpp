/*
 * Looks up the mesh that content names when the component wakes, and checks such names for the
 * read context.
 */
#include "engine/render/mesh_filter.h"

#include "engine/assets/read_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/named_mesh.h"

namespace engine {

void MeshFilter::checkMeshName(const std::string& name, ReadContext& context) {
    std::string error;
    if (!name.empty() && !NamedMesh::load(name, error)) context.error(error);
}

ServiceSlot<const std::filesystem::path>& MeshFilter::meshFolderSlot() {
    static ServiceSlot<const std::filesystem::path> slot("mesh folder");
    return slot;
}

void MeshFilter::awake() {
    // A mesh set before waking wins over the name, and an empty name leaves the filter without one
    // and logs nothing.
    if (mesh_ || meshName_.empty()) return;
    std::string error;
    if (std::shared_ptr<Mesh> named = NamedMesh::load(meshName_, error)) {
        setSharedMesh(std::move(named));
    } else {
        log::error(error, &gameObject());
    }
}

}  // namespace engine
