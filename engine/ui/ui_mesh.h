#pragma once
// The geometry an interface graphic draws, in its RectTransform's local space (x right, y up, in
// canvas units), filled by Graphic::populateMesh each time the backend draws it. Triangles wind
// like every mesh (see Mesh): clockwise seen from the front, which faces the viewer.
#include <vector>

#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

struct UIVertex {
    Vector3 position;
    Color32 color{255, 255, 255, 255};
    Vector2 uv;
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;

    void clear() {
        vertices.clear();
        indices.clear();
    }
    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    void addQuad(const UIVertex& bottomLeft, const UIVertex& topLeft, const UIVertex& topRight, const UIVertex& bottomRight) {
        const int first = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {bottomLeft, topLeft, topRight, bottomRight});
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
};

}  // namespace engine
