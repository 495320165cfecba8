/*
 * Generates the built-in shapes as meshes. Each shape function fills a Builder with vertices,
 * joins them into triangles by index and ends with finish, which settles the winding and moves the
 * arrays into a Mesh. Curved shapes and the plane lay their vertices out in rows for grid, whose
 * layout they must match exactly. build maps a type to its shape with default detail, and shared
 * keeps one result per type.
 */
#include "engine/render/primitive_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/math/mathf.h"

namespace engine {
namespace {

// Collects vertices and triangles; finish() turns every triangle so that it faces the way its
// vertex normals point, which keeps the builders free of winding bookkeeping.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    int add(const Vector3& position, const Vector3& normal, const Vector2& texture) {
        positions.push_back(position);
        normals.push_back(normal);
        uv.push_back(texture);
        // The returned index is what triangle and quad take; the three arrays grow together, so
        // one index serves position, normal and texture coordinate.
        return static_cast<int>(positions.size()) - 1;
    }
    void triangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }
    // The corners must run around the outline, in either direction, because the split follows the
    // diagonal from a to c.
    void quad(int a, int b, int c, int d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // Rows of `columns + 1` vertices each; quads between neighbouring rows. A row whose vertices
    // all sit on one point (a pole) gets triangles instead of degenerate quads.
    void grid(int firstVertex, int rows, int columns) {
        // Rows lie one after another, columns + 1 vertices apart: with 24 columns, row 2 starts 50
        // vertices after firstVertex.
        auto at = [&](int row, int column) { return firstVertex + row * (columns + 1) + column; };
        for (int row = 0; row + 1 < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const int a = at(row, column), b = at(row, column + 1), c = at(row + 1, column + 1), d = at(row + 1, column);
                // The comparison is exact, so a pole row has to be written with identical
                // positions; nearly equal ones would produce sliver quads.
                const bool topPole = positions[static_cast<size_t>(a)] == positions[static_cast<size_t>(b)];
                const bool bottomPole = positions[static_cast<size_t>(c)] == positions[static_cast<size_t>(d)];
                if (topPole) {
                    // Vertex a, not b, stands for the pole. Each column has its own pole vertex,
                    // which keeps the texture coordinate of that column.
                    triangle(a, c, d);
                } else if (bottomPole) {
                    triangle(a, b, c);
                } else {
                    quad(a, b, c, d);
                }
            }
        }
    }

    Mesh finish(const char* name) {
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const auto a = static_cast<size_t>(triangles[i]), b = static_cast<size_t>(triangles[i + 1]),
                       c = static_cast<size_t>(triangles[i + 2]);
            // The cross product points to the side the triangle currently faces. Summing the three
            // vertex normals gives the intended side even where they differ, as on a sphere.
            const Vector3 face = Vector3::cross(positions[b] - positions[a], positions[c] - positions[a]);
            // Swapping the last two indices reverses the winding. In quad(), triangle 0, 1, 2 has
            // its cross product along +z while the normals point to -z, so it becomes 0, 2, 1.
            if (Vector3::dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) std::swap(triangles[i + 1], triangles[i + 2]);
        }
        Mesh mesh(name);
        // The arrays are moved out, so a Builder yields one mesh; the loop above must run first,
        // as it reads positions and normals.
        mesh.setVertices(std::move(positions));
        mesh.setNormals(std::move(normals));
        mesh.setUV(std::move(uv));
        mesh.setTriangles(std::move(triangles));
        return mesh;
    }
};

// A point on the unit sphere at polar angle theta (0 at +y) and azimuth phi.
Vector3 spherePoint(float theta, float phi) {
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

}  // namespace

Mesh PrimitiveMesh::cube() {
    Builder b;
    const std::array<Vector3, 6> normals{Vector3::right(), Vector3::left(), Vector3::up(),
                                         Vector3::down(), Vector3::forward(), Vector3::back()};
    for (const Vector3& n : normals) {
        // Two axes across the face.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
        // The cross product needs u perpendicular to n, hence the switch to the x axis for the top
        // and bottom faces. For the +x face, u is +y and v is +z, so the first corner is (0.5,
        // -0.5, -0.5).
        const Vector3 v = Vector3::cross(n, u);
        // Corners are not shared between faces, because each face needs its own normal for hard
        // edges: 24 vertices in all.
        const int first = b.add((n - u - v) * 0.5f, n, {0, 0});
        b.add((n + u - v) * 0.5f, n, {1, 0});
        b.add((n + u + v) * 0.5f, n, {1, 1});
        b.add((n - u + v) * 0.5f, n, {0, 1});
        b.quad(first, first + 1, first + 2, first + 3);
    }
    return b.finish("Cube");
}

Mesh PrimitiveMesh::sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    // Two rings is the least that leaves a row between the poles; with one, both ends of each grid
    // cell would be points.
    rings = std::max(rings, 2);
    Builder b;
    for (int ring = 0; ring <= rings; ++ring) {
        const float theta = mathf::pi * static_cast<float>(ring) / static_cast<float>(rings);
        // The loop includes the end, so the first and last vertex of a row meet at the seam with u
        // = 0 and u = 1. Sharing one vertex would squeeze the whole texture backwards into the
        // last column. The defaults give 17 rows of 25, or 425 vertices.
        for (int segment = 0; segment <= segments; ++segment) {
            const float u = static_cast<float>(segment) / static_cast<float>(segments);
            // Exact poles, so the grid sees them as points.
            const Vector3 n = ring == 0 ? Vector3::up() : ring == rings ? Vector3::down() : spherePoint(theta, u * 2.0f * mathf::pi);
            b.add(n * 0.5f, n, {u, 1.0f - static_cast<float>(ring) / static_cast<float>(rings)});
        }
    }
    b.grid(0, rings + 1, segments);
    return b.finish("Sphere");
}

Mesh PrimitiveMesh::capsule(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // An even count puts ring rings / 2 exactly on the equator: 5 becomes 6, and ring 3 sits at a
    // quarter turn from the pole.
    rings += rings % 2;
    Builder b;
    // The equator ring appears twice, once on each cap; the band between them is the straight side.
    int rows = 0;
    for (int ring = 0; ring <= rings; ++ring) {
        const int copies = ring == rings / 2 ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            // Copy 0 of the equator closes the upper cap and copy 1 opens the lower one. They
            // share normals but lie one unit apart in height.
            const bool upper = ring < rings / 2 || (ring == rings / 2 && copy == 0);
            const float theta = mathf::pi * static_cast<float>(ring) / static_cast<float>(rings);
            const float offset = upper ? 0.5f : -0.5f;
            for (int segment = 0; segment <= segments; ++segment) {
                const float u = static_cast<float>(segment) / static_cast<float>(segments);
                const Vector3 n = ring == 0 ? Vector3::up() : ring == rings ? Vector3::down() : spherePoint(theta, u * 2.0f * mathf::pi);
                const Vector3 p = n * 0.5f + Vector3{0.0f, offset, 0.0f};
                // Texture v follows height, not ring number: the caps take the top and bottom
                // quarters, the straight side 0.25 to 0.75.
                b.add(p, n, {u, (p.y + 1.0f) * 0.5f});
            }
            ++rows;
        }
    }
    // The doubled equator makes this rings + 2 rows.
    b.grid(0, rows, segments);
    return b.finish("Capsule");
}

Mesh PrimitiveMesh::cylinder(int segments) {
    segments = std::max(segments, 3);
    Builder b;
    // The side: two rings with outward normals.
    for (int row = 0; row < 2; ++row) {
        const float y = row == 0 ? 1.0f : -1.0f;
        for (int segment = 0; segment <= segments; ++segment) {
            const float u = static_cast<float>(segment) / static_cast<float>(segments);
            const float phi = u * 2.0f * mathf::pi;
            const Vector3 n{std::cos(phi), 0.0f, std::sin(phi)};
            b.add(n * 0.5f + Vector3{0.0f, y, 0.0f}, n, {u, row == 0 ? 1.0f : 0.0f});
        }
    }
    b.grid(0, 2, segments);
    // The caps: a fan around a centre vertex each.
    for (float y : {1.0f, -1.0f}) {
        const Vector3 n{0.0f, y, 0.0f};
        // On a cap the centre's position equals its normal, (0, 1, 0) or (0, -1, 0). Cap vertices
        // are separate from the side's because their normals differ.
        const int centre = b.add(n, n, {0.5f, 0.5f});
        for (int segment = 0; segment < segments; ++segment) {
            const float phi = 2.0f * mathf::pi * static_cast<float>(segment) / static_cast<float>(segments);
            const Vector2 c{std::cos(phi), std::sin(phi)};
            b.add(Vector3{c.x * 0.5f, y, c.y * 0.5f}, n, c * 0.5f + Vector2{0.5f, 0.5f});
        }
        for (int segment = 0; segment < segments; ++segment) {
            // The modulo closes the fan: with 24 segments the last triangle joins rim vertices 23
            // and 0. No seam vertex is needed, since the texture coordinates are a flat disc. Both
            // caps are listed in the same direction, and finish turns the top one.
            b.triangle(centre, centre + 1 + segment, centre + 1 + (segment + 1) % segments);
        }
    }
    return b.finish("Cylinder");
}

Mesh PrimitiveMesh::plane(int cells) {
    cells = std::max(cells, 1);
    Builder b;
    for (int row = 0; row <= cells; ++row) {
        for (int column = 0; column <= cells; ++column) {
            const Vector2 t{static_cast<float>(column) / static_cast<float>(cells), static_cast<float>(row) / static_cast<float>(cells)};
            // The second texture axis runs along z. Ten cells give 121 vertices spaced one unit
            // apart.
            b.add(Vector3{(t.x - 0.5f) * 10.0f, 0.0f, (t.y - 0.5f) * 10.0f}, Vector3::up(), t);
        }
    }
    b.grid(0, cells + 1, cells);
    return b.finish("Plane");
}

Mesh PrimitiveMesh::quad() {
    Builder b;
    const Vector3 n = Vector3::back();
    b.add({-0.5f, -0.5f, 0.0f}, n, {0, 0});
    b.add({0.5f, -0.5f, 0.0f}, n, {1, 0});
    b.add({0.5f, 0.5f, 0.0f}, n, {1, 1});
    b.add({-0.5f, 0.5f, 0.0f}, n, {0, 1});
    b.quad(0, 1, 2, 3);
    return b.finish("Quad");
}

Mesh PrimitiveMesh::build(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return sphere();
        case PrimitiveType::Capsule: return capsule();
        case PrimitiveType::Cylinder: return cylinder();
        case PrimitiveType::Cube: return cube();
        case PrimitiveType::Plane: return plane();
        case PrimitiveType::Quad: return quad();
    }
    // Reached when the value matches no enumerator.
    return cube();
}

std::shared_ptr<Mesh> PrimitiveMesh::shared(PrimitiveType type) {
    // One slot per PrimitiveType, indexed by the enumerator's value, so a new shape needs a larger
    // array. The static pointers keep built meshes alive after their last renderer has gone.
    static std::array<std::shared_ptr<Mesh>, 6> meshes;
    std::shared_ptr<Mesh>& slot = meshes[static_cast<size_t>(type)];
    if (!slot) slot = std::make_shared<Mesh>(build(type));
    return slot;
}

}  // namespace engine
