#pragma once
// FlipbookEffect: plays a list of pictures as frames on its renderer's private material (the main
// texture), frame floor(count × progress), held at the last one. The renderer shows only while the
// frame has a picture. With `alwaysFaceCamera` the object turns its up axis to the main camera
// each frame (a flat quad facing the viewer). Runs end without a pose of their own.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class FlipbookEffect : public AnimationBehaviour {
public:
    // Set by code (level data cannot name textures yet).
    std::vector<std::shared_ptr<engine::Texture>> textures;
    bool alwaysFaceCamera = false;
    engine::Ref<engine::Renderer> renderer;  // defaults to the one on the same object

    // The frame shown at `progress`: floor(count × progress) held within the list; -1 without frames.
    int frameIndex(float progress) const;

    void awake() override;

    static void declareFields(engine::Fields<FlipbookEffect>& f);

protected:
    void onAnimationBegin() override;
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override {}

private:
    engine::Material& privateMaterial();
    void faceCamera();

    bool warnedEmpty_ = false;
};

}  // namespace game
