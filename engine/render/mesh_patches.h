#pragma once
// Cuts the triangles of a large mesh into patches: those whose centre falls in one cell of a
// square grid over the mesh's ground plan (x and z in mesh space). Drawn one by one, a patch
// outside the view costs nothing, and the renderer can pick each patch's program by what reaches
// it (the grey world, a lamp) instead of by the whole mesh's bounds.
#include <cstdint>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/vector3.h"

namespace engine {

struct MeshPatch {
    size_t first = 0;  // in the index list the cut appended to
    size_t count = 0;  // indices, three per triangle
    Bounds bounds;     // around the patch's triangles, mesh space
};

// Appends `triangles` (three vertex indices each) to `indices` grouped by the patch of `cellSize`
// metres their centre falls in, and returns the patches in order. Returns nothing and appends
// nothing when all the triangles fall in one patch, or an index names no vertex; a last,
// incomplete triangle is left out, as a draw leaves it out.
std::vector<MeshPatch> cutIntoPatches(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, float cellSize,
                                      std::vector<uint32_t>& indices);

}  // namespace engine
