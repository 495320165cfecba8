#pragma once
// Meshes as content names them: a built-in shape ("Cube", "Sphere", "Capsule", "Cylinder",
// "Plane", "Quad") or an OBJ file inside the mesh folder ("wooden_sword.obj",
// MeshFilter::meshFolder()). Each file is read once for the process and every user shares it.
#include <memory>
#include <string>

namespace engine {

class Mesh;

class NamedMesh {
public:
    // The shared mesh of that name, or nullptr with the reason in `error`.
    static std::shared_ptr<Mesh> load(const std::string& name, std::string& error);
    // The name content gives `mesh` by, or an empty text for a mesh made in code.
    static std::string nameOf(const Mesh* mesh);
};

}  // namespace engine
