/*
 * Looks the MeshFilter up on each call and keeps no mesh, so the bounds follow the filter's
 * current mesh.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh_filter.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = getComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::localBounds() const {
    const Mesh* drawn = mesh();
    return drawn ? drawn->bounds() : Bounds();
}

}  // namespace engine
