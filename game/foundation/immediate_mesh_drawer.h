#pragma once
// ImmediateMeshDrawer: draws one mesh now, with a material and a world matrix, over the picture a
// camera has just drawn. Effects that add passes after the scene (the outline) draw through it;
// the drawing backend provides it. The mesh may be a temporary one that is gone after the call,
// so an implementation must draw (or copy) it before returning.
namespace engine {
class Material;
class Mesh;
struct Matrix4x4;
}  // namespace engine

namespace game {

class ImmediateMeshDrawer {
public:
    virtual ~ImmediateMeshDrawer() = default;
    virtual void drawMesh(const engine::Mesh& mesh, const engine::Material& material, const engine::Matrix4x4& matrix) = 0;
};

}  // namespace game
