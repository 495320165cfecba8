#pragma once
// What a canvas draws this frame, in order, made on the CPU before any drawing call: every active,
// enabled graphic under the canvas in hierarchy order (children over their parents), with its
// geometry (Graphic::populateMesh, or a label's glyph mesh, laid out again only when out of
// date), its texture and the opacity of the groups above it. The backend turns each item into
// draw calls. Built again each frame; the storage is kept, so a steady interface allocates nothing.
#include <memory>
#include <vector>

#include "engine/ui/ui_mesh.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Text;
class Texture;
struct TextGlyphMesh;

class CanvasDrawList {
public:
    struct Item {
        Graphic* graphic = nullptr;
        Text* text = nullptr;                     // labels: the label...
        const TextGlyphMesh* glyphs = nullptr;    // ...and its laid-out text
        float groupAlpha = 1.0f;                  // labels: the groups' opacity over the vertex colours
        int mesh = -1;                            // other graphics: their geometry, mesh(item)
        std::shared_ptr<Texture> texture;         // other graphics: the texture to draw with (none: white)
    };

    void build(Canvas& canvas);
    const std::vector<Item>& items() const { return items_; }
    const UIMesh& mesh(const Item& item) const { return meshes_[static_cast<size_t>(item.mesh)]; }

private:
    void add(GameObject& object);

    std::vector<Item> items_;
    std::vector<UIMesh> meshes_;  // grows to the most graphics seen; entries past meshCount_ are spare
    size_t meshCount_ = 0;
    std::vector<Graphic*> scratch_;
};

}  // namespace engine
