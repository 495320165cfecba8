// The sun's shadows as drawn: a capsule standing on the ground throws a dark patch away from the
// sun, touching its foot, while the ground beside it is as bright as with no shadows at all; the
// patch follows the sun round; a renderer that does not receive shows none, one that does not cast
// throws none, and one that only casts is unseen but for its shadow. A skinned figure casts and
// receives too.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/animation/model_library.h"
#include "engine/core/service_slot.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/backends/sdl_gl/render_test_scene.h"

using namespace engine;

namespace {

const Color kBackground{0.2f, 0.25f, 0.3f, 1.0f};

class ShadowPicture : public sdl_gl_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        // From in front (-z) and above; screen right is +x.
        camera = addCamera({0.0f, 4.0f, -7.0f}, {0.0f, 0.6f, 0.0f}, kBackground);
        ground = addShape(PrimitiveType::Cube, {0.0f, -0.1f, 0.0f}, {0.8f, 0.8f, 0.8f, 1.0f});
        ground->transform().setLocalScale({12.0f, 0.2f, 12.0f});
        capsule = addShape(PrimitiveType::Capsule, {0.0f, 1.0f, 0.0f}, {0.9f, 0.4f, 0.2f, 1.0f});
        sun = addDirectionalLight({50.0f, 90.0f, 0.0f}, 1.0f)->getComponent<Light>();
        sun->setShadows(Light::Shadows::Soft);
    }

    // The pixel showing a world point.
    Color32 at(const RgbaImage& image, const Vector3& point) const {
        return pixelAt(image, *camera, point);
    }
    static int brightness(Color32 c) { return c.r + c.g + c.b; }
    // The sun, yawed so it shines towards +x (90) or -x (-90), casts the capsule's shadow on the
    // ground on that side, from its foot out to about 1.7 m.
    static Vector3 shadowSpot(float sunYaw) { return {sunYaw > 0 ? 1.1f : -1.1f, 0.0f, 0.0f}; }

    Camera* camera = nullptr;
    GameObject* ground = nullptr;
    GameObject* capsule = nullptr;
    Light* sun = nullptr;
};

}  // namespace

TEST_F(ShadowPicture, TheCapsuleThrowsItsShadowAwayFromTheSun) {
    sun->setShadows(Light::Shadows::None);
    const RgbaImage unshadowed = draw();
    for (const float yaw : {90.0f, -90.0f}) {
        SCOPED_TRACE("sun yawed " + std::to_string(yaw));
        sun->transform().setEulerAngles({50.0f, yaw, 0.0f});
        sun->setShadows(Light::Shadows::None);
        const RgbaImage plain = draw();
        sun->setShadows(Light::Shadows::Soft);
        const RgbaImage shadowed = draw();
        const Vector3 spot = shadowSpot(yaw);
        const Vector3 opposite{-spot.x, 0.0f, 0.0f};
        // Dark where the shadow falls, and right by the foot (no gap under the caster).
        EXPECT_LT(brightness(at(shadowed, spot)), brightness(at(plain, spot)) * 6 / 10);
        EXPECT_LT(brightness(at(shadowed, {spot.x * 0.55f, 0.0f, -0.1f})), brightness(at(plain, spot)) * 6 / 10);
        // Lit ground beside it and on the sun's side is as bright as without shadows (no acne).
        for (const Vector3 lit : {opposite, Vector3{spot.x, 0.0f, -2.0f}, Vector3{spot.x * 2.5f, 0.0f, 1.5f}}) {
            EXPECT_TRUE(sdl_gl_test::near(at(shadowed, lit), at(plain, lit), 4)) << "at " << lit.x << ", " << lit.z;
        }
        // The capsule's lit side is untouched by its own shadow; its silhouette is where it was.
        const Vector3 litSide{-spot.x * 0.45f, 1.0f, -0.2f};
        EXPECT_TRUE(sdl_gl_test::near(at(shadowed, litSide), at(plain, litSide), 6));
        EXPECT_TRUE(sdl_gl_test::near(at(shadowed, {0, 1, -0.5f}), at(unshadowed, {0, 1, -0.5f}), 40));
    }
}

TEST_F(ShadowPicture, RenderersChooseWhetherTheyCastAndReceive) {
    struct Case {
        const char* name;
        Renderer::ShadowCasting capsuleCasts;
        bool groundReceives;
        bool shadowExpected;
        bool capsuleSeen;
    };
    const Case cases[] = {
        {"casting and receiving", Renderer::ShadowCasting::On, true, true, true},
        {"the ground does not receive", Renderer::ShadowCasting::On, false, false, true},
        {"the capsule does not cast", Renderer::ShadowCasting::Off, true, false, true},
        {"the capsule casts from both sides", Renderer::ShadowCasting::TwoSided, true, true, true},
        {"the capsule is only a shadow", Renderer::ShadowCasting::ShadowsOnly, true, true, false},
    };
    sun->setShadows(Light::Shadows::None);
    const RgbaImage plain = draw();
    sun->setShadows(Light::Shadows::Hard);
    const Vector3 spot = shadowSpot(90.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capsule->getComponent<MeshRenderer>()->setShadowCastingMode(c.capsuleCasts);
        ground->getComponent<MeshRenderer>()->setReceiveShadows(c.groundReceives);
        const RgbaImage image = draw();
        if (c.shadowExpected) {
            EXPECT_LT(brightness(at(image, spot)), brightness(at(plain, spot)) * 6 / 10);
        } else {
            EXPECT_TRUE(sdl_gl_test::near(at(image, spot), at(plain, spot), 4));
        }
        // In front of the capsule's middle: the capsule, or the ground behind it.
        const Color32 middle = at(image, {0.0f, 1.0f, -0.5f});
        EXPECT_EQ(sdl_gl_test::near(middle, at(plain, {0.0f, 1.0f, -0.5f}), 12), c.capsuleSeen);
    }
}

TEST_F(ShadowPicture, TheStrengthSaysHowDarkTheShadowIs) {
    const Vector3 spot = shadowSpot(90.0f);
    sun->setShadows(Light::Shadows::None);
    const int plain = brightness(at(draw(), spot));
    sun->setShadows(Light::Shadows::Hard);
    const int full = brightness(at(draw(), spot));
    sun->setShadowStrength(0.5f);
    const int half = brightness(at(draw(), spot));
    EXPECT_LT(full, plain * 6 / 10);
    EXPECT_NEAR(half, (full + plain) / 2, 12);
}

namespace {

class FigureShadowPicture : public ShadowPicture {
protected:
    FigureShadowPicture()
        : folder_(testing_support::sourceContentFolder() / "meshes"), installed_(ModelLibrary::meshFolderSlot(), folder_) {}

private:
    const std::filesystem::path folder_;
    ScopedService<const std::filesystem::path> installed_;
};

}  // namespace

TEST_F(FigureShadowPicture, ASkinnedFigureCastsAndReceives) {
    capsule->setActive(false);
    GameObject* figure = world.create("Figure");
    auto* skinned = figure->addComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(skinned->setModel("figure.glb"));
    sun->setShadows(Light::Shadows::None);
    const RgbaImage plain = draw();
    sun->setShadows(Light::Shadows::Soft);
    const RgbaImage shadowed = draw();
    // The body's shadow on the ground, beside the feet on the far side from the sun.
    const Vector3 bodyShadow{0.9f, 0.0f, 0.0f};
    EXPECT_LT(brightness(at(shadowed, bodyShadow)), brightness(at(plain, bodyShadow)) * 6 / 10);
    EXPECT_TRUE(sdl_gl_test::near(at(shadowed, {-1.2f, 0.0f, 0.0f}), at(plain, {-1.2f, 0.0f, 0.0f}), 4));

    // With the sun behind the camera, on the figure's back: a slab held up towards it shades the
    // back of the torso; one that does not cast leaves it lit.
    sun->transform().setEulerAngles({50.0f, 0.0f, 0.0f});
    GameObject* slab = addShape(PrimitiveType::Cube, Vector3{0.0f, 4.0f, -2.4f}, {0.3f, 0.3f, 0.3f, 1.0f});
    slab->transform().setLocalScale({1.5f, 0.2f, 1.5f});
    const Vector3 back{0.0f, 1.15f, -0.1f};
    slab->getComponent<MeshRenderer>()->setShadowCastingMode(Renderer::ShadowCasting::Off);
    const int lit = brightness(at(draw(), back));
    slab->getComponent<MeshRenderer>()->setShadowCastingMode(Renderer::ShadowCasting::On);
    const int shaded = brightness(at(draw(), back));
    EXPECT_LT(shaded, lit * 8 / 10);
    skinned->setReceiveShadows(false);
    EXPECT_NEAR(brightness(at(draw(), back)), lit, 6);
}

// A flat mesh has no far side to cast with: a quad floating over the ground throws its shadow
// whether it faces the sun or turns its back on it, as a two-sided renderer of a solid does.
TEST_F(ShadowPicture, FlatAndTwoSidedCastersCastWhicheverWayTheyFace) {
    capsule->setActive(false);
    sun->setShadows(Light::Shadows::None);
    const RgbaImage plain = draw();
    sun->setShadows(Light::Shadows::Hard);
    // From (0, 1.5, 0) along the sun's rays (pitched down 50 degrees, towards +x) to the ground.
    const Vector3 below{1.5f / std::tan(50.0f * mathf::deg2Rad), 0.0f, 0.0f};
    GameObject* quad = addShape(PrimitiveType::Quad, {0.0f, 1.5f, 0.0f}, {0.3f, 0.6f, 0.3f, 1.0f});
    quad->transform().setLocalScale({1.2f, 1.2f, 1.2f});
    for (const float pitch : {90.0f, -90.0f}) {
        SCOPED_TRACE("quad pitched " + std::to_string(pitch));
        quad->transform().setEulerAngles({pitch, 0.0f, 0.0f});
        EXPECT_LT(brightness(at(draw(), below)), brightness(at(plain, below)) * 6 / 10);
    }
    quad->setActive(false);
    // A thin solid slab held by a two-sided renderer casts as the quad does.
    GameObject* slab = addShape(PrimitiveType::Cube, {0.0f, 1.5f, 0.0f}, {0.3f, 0.6f, 0.3f, 1.0f});
    slab->transform().setLocalScale({1.2f, 0.05f, 1.2f});
    slab->getComponent<MeshRenderer>()->setShadowCastingMode(Renderer::ShadowCasting::TwoSided);
    EXPECT_LT(brightness(at(draw(), below)), brightness(at(plain, below)) * 6 / 10);
    // The ground beside the shadow stays lit either way (no acne from the faces drawn).
    const Vector3 beside{-2.0f, 0.0f, -1.0f};
    EXPECT_TRUE(sdl_gl_test::near(at(draw(), beside), at(plain, beside), 4));
}
