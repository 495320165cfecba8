// The demo level drawn offscreen: the ground and the boy show against the sky, and the boy is his
// figure (blue tunic, orange hair, skin), not a plain shape. (Skipped on a
// machine where no offscreen GL context can be had; scripts/setup installs Mesa for one.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/scenarios/demo_level_picture.h"

namespace scenario_test {
namespace {

int difference(engine::Color32 a, engine::Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// 30 frames: the boy settles and the camera reaches him.
using PlatformerPicture = LevelPictureTest<320, 180, 30>;
using PlatformerFigurePicture = LevelPictureTest<480, 270, 30>;

TEST_F(PlatformerPicture, TheGroundAndTheBoyShowAgainstTheSky) {
    engine::GlRenderer* renderer = offscreen.renderer.get();
    const engine::RgbaImage picture = renderer->renderToImage(kWidth, kHeight);
    ASSERT_EQ(picture.width, kWidth);

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Color32 sky = picture.at(2, 2);  // the top-left corner looks over the level
    // Screen points count from the bottom-left; picture rows from the top.
    auto pixelAt = [&](const engine::Vector3& world) {
        const engine::Vector3 screen = camera->worldToScreenPoint(world);
        const int x = static_cast<int>(screen.x);
        const int y = kHeight - 1 - static_cast<int>(screen.y);
        EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "off the picture: " << x << ", " << y;
        return picture.at(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
    };
    const engine::Vector3 boy = content.find("Boy")->transform().position();
    const engine::Color32 boyPixel = pixelAt(boy);
    const engine::Color32 groundPixel = pixelAt(boy + engine::Vector3(0, -0.9f, 2.0f));
    EXPECT_GT(difference(boyPixel, sky), 60) << "the boy is not drawn";
    EXPECT_GT(difference(groundPixel, sky), 60) << "the ground is not drawn";
    EXPECT_GT(difference(boyPixel, groundPixel), 60) << "the boy does not stand out from the ground";
    engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

TEST_F(PlatformerFigurePicture, TheBoyIsDrawnAsHisFigure) {
    engine::GameObject* boy = content.find("Boy");
    ASSERT_NE(boy, nullptr);
    auto* figure = boy->getComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->meshName(), "boy.glb");

    // The colours of his parts, counted in a box around him on the picture.
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 centre = camera->worldToScreenPoint(boy->transform().position());
    struct Parts {
        int tunic = 0, hair = 0, skin = 0;
    };
    auto parts = [&](const engine::RgbaImage& picture) {
        Parts p;
        const int cx = static_cast<int>(centre.x), cy = kHeight - 1 - static_cast<int>(centre.y);
        for (int y = std::max(0, cy - 40); y < std::min(kHeight, cy + 40); ++y) {
            for (int x = std::max(0, cx - 40); x < std::min(kWidth, cx + 40); ++x) {
                const engine::Color32 c = picture.at(x, y);
                p.tunic += c.b > 90 && c.b > c.r + 50 && c.b > c.g + 20 ? 1 : 0;
                p.hair += c.r > 150 && c.r > c.g + 50 && c.g > c.b + 20 ? 1 : 0;
                p.skin += c.r > 170 && c.g > 130 && c.b > 90 && c.r > c.b + 40 ? 1 : 0;
            }
        }
        return p;
    };
    const Parts drawn = parts(offscreen.renderer->renderToImage(kWidth, kHeight));
    EXPECT_GT(drawn.tunic, 8);
    EXPECT_GT(drawn.hair, 15);
    EXPECT_GT(drawn.skin, 4);
    // The sword the weapon holder gave him is in his right fist, where this frame's pose put it.
    engine::GameObject* sword = content.find("Sword");
    ASSERT_NE(sword, nullptr);
    const engine::Vector4 fist = figure->jointMatrix("handR")->getColumn(3);
    const engine::Vector3 hand = figure->transform().transformPoint({fist.x, fist.y, fist.z});
    EXPECT_LT((sword->transform().position() - hand).magnitude(), 1e-3f);
    // Those colours are his: without the figure (and the wooden sword in his hand) they are gone.
    figure->setEnabled(false);
    sword->setActive(false);
    const Parts hidden = parts(offscreen.renderer->renderToImage(kWidth, kHeight));
    EXPECT_LT(hidden.tunic + hidden.hair + hidden.skin, (drawn.tunic + drawn.hair + drawn.skin) / 10)
        << hidden.tunic << " " << hidden.hair << " " << hidden.skin << " of " << drawn.tunic << " " << drawn.hair << " " << drawn.skin;
    engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

}  // namespace
}  // namespace scenario_test
