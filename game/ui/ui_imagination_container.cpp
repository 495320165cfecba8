/*
 * Simulates and draws liquid in a round flask as a row of surface heights, from -1 (empty) to 1
 * (full). The splash routine writes the resting level, the splash height and the splash's weight;
 * update() blends them into the middle sample and lets the others follow it outwards, and
 * populateMesh() draws the samples as strips cut to the flask's outline. setHeight() skips the
 * motion and puts everything at rest. The clocks are unscaled, so the liquid keeps moving when the
 * time scale is 0.
 */
#include "game/ui/ui_imagination_container.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/smooth_damp.h"
#include "engine/render/texture_asset.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/wait.h"

namespace game {

void UIImaginationContainer::declareFields(engine::Fields<UIImaginationContainer>& f) {
    engine::Graphic::declareFields(f);
    f.field("smoothTime", &UIImaginationContainer::smoothTime)
        .field("waveCurve", &UIImaginationContainer::waveCurve)
        .field("waveFrequency", &UIImaginationContainer::waveFrequency)
        .field("waveHeight", &UIImaginationContainer::waveHeight)
        .field("splashDuration", &UIImaginationContainer::splashDuration)
        .field("vertexCount", &UIImaginationContainer::vertexCount)
        .field("texture", &UIImaginationContainer::texture)
        .field("middleWaveHeight", &UIImaginationContainer::middleWaveHeight);
    f.operation("setHeight", &UIImaginationContainer::setHeight).operation("splash", &UIImaginationContainer::splash);
}

// populateMesh() divides by this count less one, so it must stay above 1.
int UIImaginationContainer::sampleCount() const { return std::max(vertexCount, kMinVertexCount); }

void UIImaginationContainer::resizeSamples() {
    const size_t n = static_cast<size_t>(sampleCount());
    // A changed count restarts the whole row at the resting level, since the old samples belong to
    // other positions.
    if (waveHeights.size() != n) waveHeights.assign(n, middleWaveHeight);
    if (waveHeightVelocities.size() != n) waveHeightVelocities.assign(n, 0.0f);
}

void UIImaginationContainer::setHeight(float height) {
    // At rest means at rest: a splash under way would pull the surface back to its old level.
    if (currentSplashRoutine) stopRoutine(*currentSplashRoutine);
    currentSplashRoutine.reset();
    // At weight 0 update() takes the idle level alone, so the splash height left over no longer
    // matters.
    waveSplashFactor = 0;
    middleWaveHeight = height;
    resizeSamples();
    std::fill(waveHeights.begin(), waveHeights.end(), height);
    std::fill(waveHeightVelocities.begin(), waveHeightVelocities.end(), 0.0f);
}

void UIImaginationContainer::splash(float level) {
    if (!gameObject().activeInHierarchy()) return;
    if (currentSplashRoutine) stopRoutine(*currentSplashRoutine);
    currentSplashRoutine = startRoutine(splashRoutine(level));
}

engine::Routine UIImaginationContainer::splashRoutine(float target) {
    // After an interrupted splash this is that splash's target, not the height the surface had
    // reached.
    const float startLevel = middleWaveHeight;
    middleWaveHeight = target;
    const engine::Time& clocks = gameObject().engine().time();
    float t = 0;
    // A duration of 0 or less skips the loop, and with it the divisions by it; only the resting
    // level changes.
    while (t < splashDuration) {
        waveSplashFactor = waveCurve.evaluate(t / splashDuration);
        // The sine rides on a level that reaches the target at half the duration: going from -1 to
        // 0 over 2 s, it stands at -0.5 after 0.5 s and at 0 after 1 s.
        currentSplashWaveHeight = std::sin(t * waveFrequency) * waveHeight +
                                  engine::mathf::lerp(startLevel, target, t / (splashDuration * 0.5f));
        t += clocks.unscaledDeltaTime;
        co_await Wait::endOfFrame();
    }
    currentSplashRoutine.reset();
}

void UIImaginationContainer::update() {
    resizeSamples();
    const engine::Time& clocks = gameObject().engine().time();
    const float dt = clocks.unscaledDeltaTime;
    // The idle ripple moves the surface by 0.05 either way, about once every 1.6 s.
    const float idle = middleWaveHeight + std::sin(static_cast<float>(clocks.unscaledTime) * 4.0f) * 0.05f;
    const int n = sampleCount();
    const int middle = n / 2;
    waveHeights[static_cast<size_t>(middle)] = engine::mathf::lerp(idle, currentSplashWaveHeight, waveSplashFactor);
    // Out from the middle: each sample follows its neighbour on the middle's side.
    for (int i = middle; i >= 0; --i) {
        // With 5 samples the middle is 2: it is eased towards sample 3, then 1 follows 2 and 0
        // follows 1. The min matters for a row of 2, whose middle is also its last sample.
        const size_t at = static_cast<size_t>(i);
        waveHeights[at] = engine::mathf::smoothDamp(waveHeights[at], waveHeights[static_cast<size_t>(std::min(i + 1, n - 1))],
                                                    waveHeightVelocities[at], smoothTime, engine::mathf::infinity, dt);
    }
    // Going outwards, each sample reads a neighbour already moved this frame, and the damping adds
    // a lag at each step, so a wave spreads to the edge.
    for (int i = middle + 1; i < n; ++i) {
        const size_t at = static_cast<size_t>(i);
        waveHeights[at] = engine::mathf::smoothDamp(waveHeights[at], waveHeights[at - 1], waveHeightVelocities[at], smoothTime,
                                                    engine::mathf::infinity, dt);
    }
}

std::shared_ptr<engine::Texture> UIImaginationContainer::mainTexture() const {
    return texture ? texture->texture() : nullptr;
}

void UIImaginationContainer::populateMesh(engine::UIMesh& mesh) const {
    mesh.clear();
    const engine::RectTransform* rect = findRectTransform();
    if (!rect) return;
    const engine::Rect area = rect->rect();
    const engine::Vector2 centre = area.center();
    const int n = sampleCount();
    const float last = static_cast<float>(n - 1);
    auto sample = [&](int j) {
        const size_t at = static_cast<size_t>(j);
        // The mesh may be asked for before the samples have been sized; the resting level then
        // stands in.
        return at < waveHeights.size() ? waveHeights[at] : middleWaveHeight;
    };
    auto vertex = [&](float x, float y, float u, float v) {
        engine::UIVertex out;
        // x and y run from -1 to 1 across the rect: at a width of 200, x = 0.5 lies 50 right of
        // the centre.
        out.position = engine::Vector3(centre.x + x * area.width * 0.5f, centre.y + y * area.height * 0.5f, 0);
        out.uv = engine::Vector2(u, v);
        return out;
    };
    mesh.vertices.reserve(static_cast<size_t>(n - 1) * 4);
    mesh.indices.reserve(static_cast<size_t>(n - 1) * 6);
    for (int j = 0; j + 1 < n; ++j) {
        const float u0 = static_cast<float>(j) / last, u1 = static_cast<float>(j + 1) / last;
        const float x0 = 2 * u0 - 1, x1 = 2 * u1 - 1;
        // Half the flask's height at each side of the strip: with 5 samples, strip 1 starts at x =
        // -0.5, where it is about 0.87. The max keeps rounding at the rim from giving the root a
        // negative number.
        const float c0 = std::sqrt(std::max(0.0f, 1 - x0 * x0)), c1 = std::sqrt(std::max(0.0f, 1 - x1 * x1));
        // Held within the outline, a level of -1 falls onto the bottom edge and the strip has no
        // height.
        const float y0 = std::clamp(sample(j), -c0, c0), y1 = std::clamp(sample(j + 1), -c1, c1);
        const int first = static_cast<int>(mesh.vertices.size());
        // Surface left, surface right, bottom right, bottom left: clockwise from the front.
        mesh.vertices.push_back(vertex(x0, y0, u0, y0 / 2 + 0.5f));
        // v comes from the height itself, so the texture stays fixed to the flask and a rising
        // surface uncovers more of it.
        mesh.vertices.push_back(vertex(x1, y1, u1, y1 / 2 + 0.5f));
        mesh.vertices.push_back(vertex(x1, -c1, u1, 0.5f - c1 / 2));
        mesh.vertices.push_back(vertex(x0, -c0, u0, 0.5f - c0 / 2));
        mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
}

}  // namespace game
