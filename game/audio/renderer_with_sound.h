#pragma once
// RendererWithSound: a sound that is heard while its object is seen (a waterfall, a machine).
// When it starts, the effect's volume multiplier is 1 if the renderer on this object shows in
// some camera's picture, else 0; afterwards the effect fades in (over its fade's authored
// duration) when the renderer comes into view and fades out when it leaves. Visibility is looked
// at once per frame, after the frame's movement.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Renderer;
}

namespace game {

class AudioEffect;

class RendererWithSound : public engine::Component {
public:
    // Settings (level data).
    engine::Ref<AudioEffect> audioEffect;

    // Whether the renderer was in view when last looked at.
    bool isVisible() const { return visible_; }

    void start() override;
    void lateUpdate() override;

    static void declareFields(engine::Fields<RendererWithSound>& f);

private:
    bool seen() const;

    engine::Ref<engine::Renderer> renderer_;
    bool visible_ = false;
};

}  // namespace game
