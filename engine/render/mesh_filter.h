#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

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

private:
    std::shared_ptr<Mesh> mesh_;
    bool privateMesh_ = false;
};

}  // namespace engine
