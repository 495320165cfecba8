#pragma once
// InteractionPointBubble: what an interaction point's bubble shows: a header, a title, a subtitle,
// a description and the price, as rich-text labels, with images tinted in the price colour (the
// bubble's bottom) and in the outline colour. Empty texts hide their parts: the subtitle, the
// description, the price with its bubble and spacer, the header with its container.
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class InteractionPointBubble : public engine::Component {
public:
    // Settings (the bubble's template).
    engine::Ref<engine::Text> headerLabel;
    engine::Ref<engine::Text> titleLabel;
    engine::Ref<engine::Text> subtitleLabel;
    engine::Ref<engine::Text> descriptionLabel;
    engine::Ref<engine::Text> priceLabel;
    std::vector<engine::Ref<engine::Image>> bottomImages;   // tinted with the price colour
    std::vector<engine::Ref<engine::Image>> outlineImages;  // tinted with the outline colour
    engine::Ref<engine::GameObject> priceBubble;
    engine::Ref<engine::GameObject> spacer;
    engine::Ref<engine::GameObject> headerContainer;

    // Sets the five labels, shows the parts whose texts are not empty, then setVisuals.
    void setup(const std::string& title, const std::string& subtitle, const std::string& description,
               const std::string& price, const std::string& header, const engine::Color& priceColour,
               const engine::Color& outlineColour);
    void setVisuals(const std::string& header, const engine::Color& priceColour, const engine::Color& outlineColour);

    static void declareFields(engine::Fields<InteractionPointBubble>& f);
};

}  // namespace game
