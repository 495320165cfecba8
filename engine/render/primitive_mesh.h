#pragma once
// The built-in shapes, centred on the origin with unit-ish sizes: a cube of side 1, a sphere of
// diameter 1, a capsule and a cylinder of diameter 1 and height 2 along y, a 10 × 10 plane facing
// up (+y), and a 1 × 1 quad in the xy plane facing the default camera (-z). Each comes with
// normals and texture coordinates; triangles wind as Mesh describes.
#include <memory>

#include "engine/render/mesh.h"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class PrimitiveMesh {
public:
    static Mesh cube();
    // `segments` around the vertical axis (at least 3), `rings` from pole to pole (at least 2;
    // a capsule's is rounded up to an even number).
    static Mesh sphere(int segments = 24, int rings = 16);
    static Mesh capsule(int segments = 24, int rings = 16);
    static Mesh cylinder(int segments = 24);
    // `cells` quads along each side (at least 1).
    static Mesh plane(int cells = 10);
    static Mesh quad();

    static Mesh build(PrimitiveType type);
    // One mesh per shape for the whole process, so renderers of the same shape share one upload.
    // Treat it as read-only: copy it (Mesh is a value type) to change it.
    static std::shared_ptr<Mesh> shared(PrimitiveType type);
};

}  // namespace engine
