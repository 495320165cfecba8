#pragma once
// Draws the mesh of the MeshFilter on the same object.
#include "engine/render/renderer.h"

namespace engine {

class Mesh;

class MeshRenderer final : public Renderer {
public:
    // The mesh of the object's MeshFilter, or nullptr.
    const Mesh* mesh() const;
    Bounds localBounds() const override;
};

}  // namespace engine
