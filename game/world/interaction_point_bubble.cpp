/*
 * Fills an interaction point's bubble from plain strings and two colours. setup writes the texts
 * and switches the optional parts on or off, then passes the header and the colours to setVisuals,
 * which can also be called alone to change just those. The file-local helpers skip references that
 * resolve to nothing, so a bubble may lack some labels, images or containers.
 */
#include "game/world/interaction_point_bubble.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

namespace {

void setLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* shown = label.get()) shown->setText(text);
}

// Shows or hides a part: the object itself, or the label's object when the part is a label.
void showPart(engine::GameObject* part, bool visible) {
    if (part) part->setActive(visible);
}

void showLabel(const engine::Ref<engine::Text>& label, bool visible) {
    if (engine::Text* shown = label.get()) showPart(&shown->gameObject(), visible);
}

void tint(const std::vector<engine::Ref<engine::Image>>& images, const engine::Color& colour) {
    for (const engine::Ref<engine::Image>& entry : images) {
        if (engine::Image* image = entry.get()) image->setColor(colour);
    }
}

}  // namespace

void InteractionPointBubble::declareFields(engine::Fields<InteractionPointBubble>& f) {
    f.field("headerLabel", &InteractionPointBubble::headerLabel)
        .field("titleLabel", &InteractionPointBubble::titleLabel)
        .field("subtitleLabel", &InteractionPointBubble::subtitleLabel)
        .field("descriptionLabel", &InteractionPointBubble::descriptionLabel)
        .field("priceLabel", &InteractionPointBubble::priceLabel)
        .field("bottomImages", &InteractionPointBubble::bottomImages)
        .field("outlineImages", &InteractionPointBubble::outlineImages)
        .field("priceBubble", &InteractionPointBubble::priceBubble)
        .field("spacer", &InteractionPointBubble::spacer)
        .field("headerContainer", &InteractionPointBubble::headerContainer);
}

void InteractionPointBubble::setup(const std::string& title, const std::string& subtitle, const std::string& description,
                                   const std::string& price, const std::string& header, const engine::Color& priceColour,
                                   const engine::Color& outlineColour) {
    setLabel(headerLabel, header);
    setLabel(titleLabel, title);
    setLabel(subtitleLabel, subtitle);
    setLabel(descriptionLabel, description);
    setLabel(priceLabel, price);
    // Each part is set active or inactive on every call, so a bubble reused with a subtitle after
    // one without shows it again. The title has no such switch: an empty title leaves its object
    // as it was.
    showLabel(subtitleLabel, !subtitle.empty());
    showLabel(descriptionLabel, !description.empty());
    showLabel(priceLabel, !price.empty());
    // The price text alone decides three parts: with "5" the label, its bubble and the spacer are
    // all active, with an empty price none of them is.
    showPart(priceBubble.get(), !price.empty());
    showPart(spacer.get(), !price.empty());
    setVisuals(header, priceColour, outlineColour);
}

void InteractionPointBubble::setVisuals(const std::string& header, const engine::Color& priceColour,
                                        const engine::Color& outlineColour) {
    // The container is switched here, not in setup, so that a lone setVisuals call with a new
    // header also shows or hides it.
    showPart(headerContainer.get(), !header.empty());
    setLabel(headerLabel, header);
    tint(bottomImages, priceColour);
    tint(outlineImages, outlineColour);
}

}  // namespace game
