/*
 * Walks a canvas's object tree depth first and records an item for each graphic that has something
 * to draw. build() resets the list, then add() handles an object's own graphics before its
 * children. Labels point at their own glyph mesh, while other graphics write into pooled meshes.
 */
#include "engine/ui/canvas_draw_list.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine {

void CanvasDrawList::build(Canvas& canvas) {
    items_.clear();
    meshCount_ = 0;
    add(canvas.gameObject());
}

void CanvasDrawList::add(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    scratch_.clear();
    object.getComponents(scratch_);
    for (Graphic* graphic : scratch_) {
        if (!graphic->enabled()) continue;
        Item item;
        item.graphic = graphic;
        if (auto* text = dynamic_cast<Text*>(graphic)) {
            if (text->text().empty()) continue;
            item.text = text;
            item.glyphs = &text->glyphMesh();
            if (item.glyphs->vertices.empty() && item.glyphs->spriteVertices.empty() && item.glyphs->lineVertices.empty()) continue;
            item.groupAlpha = CanvasGroup::effectiveAlpha(object);
        } else {
            // Items keep an index because growing meshes_ can move its elements. meshCount_
            // advances only past a mesh with indices, so an empty one leaves its slot to the next
            // graphic.
            if (meshCount_ == meshes_.size()) meshes_.emplace_back();
            UIMesh& mesh = meshes_[meshCount_];
            graphic->populateMesh(mesh);
            if (mesh.indices.empty()) continue;
            item.mesh = static_cast<int>(meshCount_++);
            item.texture = graphic->mainTexture();
            if (!item.texture && graphic->material()) item.texture = graphic->material()->mainTexture();
        }
        items_.push_back(std::move(item));
    }
    // Recursion must wait until the loop above is done, since the calls below refill the same
    // scratch_.
    const Transform& t = object.transform();
    for (size_t i = 0; i < t.childCount(); ++i) add(t.child(i).gameObject());
}

}  // namespace engine
