#pragma once
// Holds the mesh a MeshRenderer on the same object draws. Content names it by its "mesh" field:
// a built-in shape ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad") or an OBJ file under
// the mesh folder ("crystal.obj"); it is looked up when the component wakes.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/service_slot.h"
#include "engine/render/mesh.h"

namespace engine {

class ReadContext;

class MeshFilter final : public Component {
public:
    // The mesh as given (possibly shared with other objects), or nullptr.
    Mesh* sharedMesh() const { return mesh_.get(); }
    const std::shared_ptr<Mesh>& sharedMeshPointer() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        privateMesh_ = false;
    }
    // This object's own copy of the mesh, made on first use (nullptr when there is no mesh), so
    // changing it leaves every other user of the shared mesh alone.
    Mesh* mesh() {
        if (mesh_ && !privateMesh_) {
            mesh_ = std::make_shared<Mesh>(*mesh_);
            privateMesh_ = true;
        }
        return mesh_.get();
    }

    // The mesh named in content, as written.
    const std::string& meshName() const { return meshName_; }
    void awake() override;

    // Where OBJ files named in content are found: the services object installs the content's
    // meshes/ folder.
    static const std::filesystem::path& meshFolder() { return meshFolderSlot().get(); }
    static ServiceSlot<const std::filesystem::path>& meshFolderSlot();

    // Reports to `context` why content can't name `name` (loading the file it names, once).
    static void checkMeshName(const std::string& name, ReadContext& context);

    template <typename F>
    static void declareFields(F& f) {
        f.field("mesh", &MeshFilter::meshName_, &MeshFilter::checkMeshName);
    }

private:
    std::shared_ptr<Mesh> mesh_;
    bool privateMesh_ = false;
    std::string meshName_;
};

}  // namespace engine
