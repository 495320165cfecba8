#pragma once
// UIImaginationContainer: the round flask of the imagination meter, a graphic that draws its own
// mesh: the liquid below a wavy surface, cut to the circle inscribed in the element's rectangle.
// Heights are in the flask's own unit: -1 the bottom, 0 the middle, +1 the top.
//
// The surface is `vertexCount` samples across. Each frame (real time) the middle sample follows the
// resting level with a slow bob, or the splash wave while one runs, and the others are smoothed
// toward their neighbour on the middle's side, so waves spread out from the middle. A splash moves
// the resting level to its target, arriving at half of `splashDuration`.
#include <optional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/ui/graphic.h"

namespace engine {
class TextureAsset;
}

namespace game {

class UIImaginationContainer : public engine::Graphic {
public:
    static constexpr int kMinVertexCount = 2;  // a surface needs two samples to span the flask

    // Settings (level data).
    float smoothTime = 0.2f;
    engine::AnimationCurve waveCurve;  // over 0..1 of a splash: how much the splash drives the surface
    float waveFrequency = 5;
    float waveHeight = 1;
    float splashDuration = 2;
    int vertexCount = 31;
    const engine::TextureAsset* texture = nullptr;

    // State.
    float middleWaveHeight = 0;  // the resting level
    std::vector<float> waveHeights;
    std::vector<float> waveHeightVelocities;
    float currentSplashWaveHeight = 0;
    float waveSplashFactor = 0;
    std::optional<engine::RoutineHandle> currentSplashRoutine;

    // The samples actually used: vertexCount, at least kMinVertexCount.
    int sampleCount() const;
    // The resting level and every sample at `height`, at rest.
    void setHeight(float height);
    // A splash toward `level`; only while the flask shows.
    void splash(float level);

    std::shared_ptr<engine::Texture> mainTexture() const override;
    void populateMesh(engine::UIMesh& mesh) const override;

    void update() override;

    static void declareFields(engine::Fields<UIImaginationContainer>& f);

private:
    void resizeSamples();
    engine::Routine splashRoutine(float target);
};

}  // namespace game
