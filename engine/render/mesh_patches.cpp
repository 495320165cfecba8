/*
 * Splits a triangle list by a flat grid laid over the mesh, so that each group can be culled by
 * its own box. One pass checks every index and measures the whole mesh, a second gives each
 * triangle a cell number from its centre, and a sort brings equal cells together. The last pass
 * writes the sorted triangles out and opens a new patch wherever the cell number changes. Every
 * early return comes before the first write to the output list, so a refused cut leaves it as it
 * was.
 */
#include "engine/render/mesh_patches.h"

#include <algorithm>
#include <utility>

namespace engine {

std::vector<MeshPatch> cutIntoPatches(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, float cellSize,
                                      std::vector<uint32_t>& indices) {
    const size_t count = triangles.size() / 3;
    if (count < 2) return {};
    Bounds all;
    bool first = true;
    // This check has to finish before the cell lookup and the final pass, which both index the
    // vertices unchecked.
    for (int index : triangles) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) return {};
        if (first) {
            all = Bounds{vertices[static_cast<size_t>(index)], Vector3::zero()};
            first = false;
        } else {
            all.encapsulate(vertices[static_cast<size_t>(index)]);
        }
    }
    // A grid of more cells than this (a cell size of nothing, a stray far vertex) is not worth it.
    constexpr float kMostCellsAlong = 1024.0f;
    const float across = all.size().x / cellSize, along = all.size().z / cellSize;
    // Written as negated comparisons so that a NaN, as from 0 / 0, is refused too; it also keeps
    // the conversions to int below in range.
    if (!(cellSize > 0.0f) || !(across < kMostCellsAlong) || !(along < kMostCellsAlong)) return {};
    const Vector3 low = all.min();
    // A mesh 25 wide with cells of 10 gives 2.5, so 3 columns.
    const int columns = static_cast<int>(across) + 1;
    const int rows = static_cast<int>(along) + 1;
    if (columns * rows < 2) return {};
    auto cellOf = [&](size_t t) {
        const Vector3 centre = (vertices[static_cast<size_t>(triangles[3 * t])] + vertices[static_cast<size_t>(triangles[3 * t + 1])] +
                                vertices[static_cast<size_t>(triangles[3 * t + 2])]) *
                               (1.0f / 3.0f);
        // Kept inside the grid before any conversion, whatever the vertex holds.
        auto cell = [cellSize](float from, float at, int cells) {
            const float f = (at - from) / cellSize;
            return f >= 0.0f ? static_cast<int>(std::min(f, static_cast<float>(cells - 1))) : 0;
        };
        // Cells are numbered row by row: with 3 columns, row 2 and column 1 give 7.
        return cell(low.z, centre.z, rows) * columns + cell(low.x, centre.x, columns);
    };
    std::vector<std::pair<int, uint32_t>> order;  // cell, triangle
    order.reserve(count);
    for (size_t t = 0; t < count; ++t) order.emplace_back(cellOf(t), static_cast<uint32_t>(t));
    // Stable, so triangles of one cell keep the order they had in the mesh.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (order.front().first == order.back().first) return {};
    std::vector<MeshPatch> patches;
    for (size_t k = 0; k < order.size(); ++k) {
        // The start is the list's current length, so it stays right when the list already held
        // indices of other meshes.
        if (k == 0 || order[k].first != order[k - 1].first) patches.push_back({indices.size(), 0, {}});
        MeshPatch& patch = patches.back();
        for (int corner = 0; corner < 3; ++corner) {
            const int index = triangles[3 * order[k].second + static_cast<uint32_t>(corner)];
            const Vector3& p = vertices[static_cast<size_t>(index)];
            // The box starts as a point on the first corner, so it encloses nothing but the patch.
            if (patch.count == 0) {
                patch.bounds = Bounds{p, Vector3::zero()};
            } else {
                patch.bounds.encapsulate(p);
            }
            indices.push_back(static_cast<uint32_t>(index));
            ++patch.count;
        }
    }
    return patches;
}

}  // namespace engine
