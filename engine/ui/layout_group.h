#pragma once
// Places the active children of its element in a row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup), inside its rectangle less the padding, `spacing` apart, in child order
// (or reversed). Children are pinned to the top-left corner and given their place and size.
//
// Sizes: a child keeps its own size, except that with childControl and childForceExpand on an
// axis it grows to fill the free space (sharing it equally along the row, taking all of it across
// the row). With force-expand but without control the children keep their size and the free space
// is shared out as gaps instead. What is left over is placed by `childAlignment`.
//
// The group lays out when it is enabled and after every frame's per-frame work (lateUpdate), and
// whenever layout() is called.
#include "engine/core/component.h"
#include "engine/ui/text_anchor.h"

namespace engine {

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    template <typename F>
    static void declareFields(F& f) {
        f.field("left", &RectOffset::left).field("right", &RectOffset::right).field("top", &RectOffset::top).field("bottom", &RectOffset::bottom);
    }
};

class LayoutGroup : public Component {
public:
    RectOffset padding() const { return padding_; }
    void setPadding(const RectOffset& padding) { padding_ = padding; }
    float spacing() const { return spacing_; }
    void setSpacing(float spacing) { spacing_ = spacing; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void setChildAlignment(TextAnchor alignment) { childAlignment_ = alignment; }
    bool childControlWidth() const { return childControlWidth_; }
    void setChildControlWidth(bool control) { childControlWidth_ = control; }
    bool childControlHeight() const { return childControlHeight_; }
    void setChildControlHeight(bool control) { childControlHeight_ = control; }
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void setChildForceExpandWidth(bool expand) { childForceExpandWidth_ = expand; }
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void setChildForceExpandHeight(bool expand) { childForceExpandHeight_ = expand; }
    bool reverseArrangement() const { return reverseArrangement_; }
    void setReverseArrangement(bool reverse) { reverseArrangement_ = reverse; }

    // Places the children now.
    void layout();

    void onEnable() override { layout(); }
    void lateUpdate() override { layout(); }

    // Shared by both directions (the direction is the type).
    template <typename F>
    static void declareFields(F& f) {
        f.field("padding", &LayoutGroup::padding_)
            .field("spacing", &LayoutGroup::spacing_)
            .field("childAlignment", &LayoutGroup::childAlignment_)
            .field("childControlWidth", &LayoutGroup::childControlWidth_)
            .field("childControlHeight", &LayoutGroup::childControlHeight_)
            .field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth_)
            .field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight_)
            .field("reverseArrangement", &LayoutGroup::reverseArrangement_);
    }

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
    RectOffset padding_;
    float spacing_ = 0.0f;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool childControlWidth_ = false;
    bool childControlHeight_ = false;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool reverseArrangement_ = false;
};

}  // namespace engine
