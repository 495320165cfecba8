#pragma once
// WorldGreyController: tells the shaders where the world is grey. Each frame it picks one of the
// registered grey origins (GreyOrigin) that still exists and whose object is active: of those with
// the lowest priority, the one nearest the main camera. It then sets the global shader values
// "_GreyOrigin" (the origin's position, w 0), "_GreyDistance" (the origin's radius less half the
// fade), "_FadeDistance", "_ColorsTexture" and "_GreyNoise". With no origin to show, and when it is
// disabled, the world has its colours: "_GreyDistance" and "_FadeDistance" are 0 and "_GreyOrigin"
// is the controller's own position.
//
// The shaders drain colour inside the sphere and blend back over the fade distance beyond it, the
// noise texture roughening the edge; the colours texture, a ramp, tints the drained grey (dark to
// light). Both textures are content assets (engine::TextureAsset).
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class TextureAsset;
}

namespace game {

class GreyOrigin;

class WorldGreyController : public engine::Component {
public:
    float fadeDistance = 2.0f;
    const engine::TextureAsset* colorsTexture = nullptr;
    const engine::TextureAsset* noise = nullptr;
    // The origins that registered, in order; gone ones are dropped as they are found.
    std::vector<engine::Ref<GreyOrigin>> origins;

    // Adds an origin (once: an origin already here is not added again).
    void registerNewGreyOrigin(GreyOrigin& origin);
    // The origin the last frame showed (empty when none was).
    GreyOrigin* chosenOrigin() const { return chosen_.get(); }
    // The origin to show now, by the rules above; nullptr when there is none.
    GreyOrigin* chooseOrigin();

    void update() override;
    void onDisable() override;

    static void declareFields(engine::Fields<WorldGreyController>& f);

private:
    void showOrigin(const GreyOrigin& origin) const;
    void showNoGrey() const;

    engine::Ref<GreyOrigin> chosen_;
};

}  // namespace game
