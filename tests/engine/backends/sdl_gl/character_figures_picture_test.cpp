// The characters as drawn (content/meshes, made by tools/make_figures.cpp): the boy stands about
// 2 tall with his big head and his shield on his left arm, his swing raises the sword arm, and
// the three enemy kinds read apart by their outlines: a small grunt, a tall thin shooter, a big
// broad brute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/model_library.h"
#include "engine/assets/png_file.h"
#include "engine/core/service_slot.h"
#include "engine/core/transform.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/backends/sdl_gl/render_test_scene.h"

using namespace engine;

namespace {

const Color kBackground{0.2f, 0.25f, 0.3f, 1.0f};

// Where a figure covers the picture: its rows and columns, and how many pixels.
struct Silhouette {
    int top = sdl_gl_test::RenderTest::kHeight, bottom = -1, left = sdl_gl_test::RenderTest::kWidth, right = -1, pixels = 0;
    int height() const { return bottom - top + 1; }
    int width() const { return right - left + 1; }
};

class CharacterFiguresPicture : public sdl_gl_test::RenderTest {
protected:
    CharacterFiguresPicture()
        : folder_(testing_support::sourceContentFolder() / "meshes"), installed_(ModelLibrary::meshFolderSlot(), folder_) {}

    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        // From in front (figures face +z), far enough for the brute to fit.
        camera = addCamera({0.0f, 1.3f, 6.0f}, {0.0f, 1.1f, 0.0f}, kBackground);
        addDirectionalLight({40.0f, 200.0f, 0.0f}, 1.0f);
    }

    // A figure at the origin, posed by a state of one clip, `seconds` into it.
    GameObject* figure(const std::string& model, const std::string& clip, float seconds) {
        AnimatorController::State state;
        state.name = clip;
        state.clip = model + "#" + clip;
        controllers_.emplace_back(std::make_unique<AnimatorController>());
        controllers_.back()->states = {state};
        GameObject* body = world.create(model);
        EXPECT_TRUE(body->addComponent<SkinnedMeshRenderer>()->setModel(model));
        auto* animator = body->addComponent<Animator>();
        animator->setController(controllers_.back().get());
        animator->play(clip);
        animator->evaluate(seconds);
        animator->setSpeed(0);  // holds the pose while the picture is drawn
        shown_ = body;
        return body;
    }
    // Takes the last figure away.
    void clear() {
        if (shown_) shown_->setActive(false);
        shown_ = nullptr;
    }

    Silhouette silhouette(const RgbaImage& image) const {
        Silhouette s;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (sdl_gl_test::near(image.at(x, y), sdl_gl_test::rgb(kBackground.r, kBackground.g, kBackground.b), 4)) continue;
                s.top = std::min(s.top, y), s.bottom = std::max(s.bottom, y);
                s.left = std::min(s.left, x), s.right = std::max(s.right, x);
                ++s.pixels;
            }
        }
        return s;
    }
    // The picture row showing height `y` at the figure's plane.
    int row(float y) const { return static_cast<int>(kHeight - 1 - camera->worldToScreenPoint({0, y, 0}).y); }
    // Pixels of a colour family in the picture.
    static int count(const RgbaImage& image, bool (*is)(Color32)) {
        int n = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) n += is(image.at(x, y)) ? 1 : 0;
        }
        return n;
    }
    // Keeps a picture to look at when KESTREL_FIGURE_PICTURES names a folder.
    static void keep(const RgbaImage& image, const std::string& name) {
        if (const char* folder = std::getenv("KESTREL_FIGURE_PICTURES")) {
            std::string error;
            writePng(std::string(folder) + "/" + name + ".png", image, error);
        }
    }

    Camera* camera = nullptr;

private:
    const std::filesystem::path folder_;
    ScopedService<const std::filesystem::path> installed_;
    std::vector<std::unique_ptr<AnimatorController>> controllers_;
    GameObject* shown_ = nullptr;
};

bool isShieldRed(Color32 c) { return c.r > 100 && c.r > c.g * 2 && c.r > c.b * 2; }
bool isTunicBlue(Color32 c) { return c.b > 90 && c.b > c.r + 50 && c.b > c.g + 20; }

}  // namespace

TEST_F(CharacterFiguresPicture, TheBoyStandsAboutTwoTallWithABigHeadAndHisShieldOnHisLeft) {
    GameObject* boy = figure("boy.glb", "idle", 0);
    const RgbaImage front = draw();
    keep(front, "boy_idle");
    const Silhouette s = silhouette(front);
    // Feet on the ground, the top of his hair a little under 2.
    EXPECT_NEAR(s.bottom, row(0), 3);
    EXPECT_NEAR(s.top, row(1.95f), 3);
    // The head is a third of his height and nearly as wide as his shoulders with the arms.
    int headWidest = 0, bodyWidest = 0;
    for (int y = s.top; y <= s.bottom; ++y) {
        int left = kWidth, right = -1;
        for (int x = 0; x < kWidth; ++x) {
            if (sdl_gl_test::near(front.at(x, y), sdl_gl_test::rgb(kBackground.r, kBackground.g, kBackground.b), 4)) continue;
            left = std::min(left, x), right = std::max(right, x);
        }
        (y < row(1.4f) ? headWidest : bodyWidest) = std::max(y < row(1.4f) ? headWidest : bodyWidest, right - left + 1);
    }
    EXPECT_GT(headWidest, bodyWidest * 0.55);
    EXPECT_GT(count(front, isTunicBlue), 300);
    // The shield hangs on the outside of his left forearm: turned to show that side, the red
    // board shows where his left hand is, and nowhere else.
    boy->transform().setEulerAngles({0, 70, 0});
    const RgbaImage turned = draw();
    keep(turned, "boy_left_side");
    const Vector3 leftHand = camera->worldToScreenPoint(boy->transform().transformPoint({0.4f, 1.0f, 0}));
    int nearHand = 0, elsewhere = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!isShieldRed(turned.at(x, y))) continue;
            const bool near = std::abs(x - static_cast<int>(leftHand.x)) < 25 && std::abs(kHeight - 1 - y - static_cast<int>(leftHand.y)) < 25;
            (near ? nearHand : elsewhere)++;
        }
    }
    EXPECT_GT(nearHand, 40);
    EXPECT_LT(elsewhere, nearHand / 10);
}

TEST_F(CharacterFiguresPicture, TheBoysSwingsAndShieldChangeHisOutline) {
    // The third swing raises the arm over the head at 0.28 s; the shield comes in front of him.
    struct Case {
        const char* clip;
        float seconds;
    };
    figure("boy.glb", "idle", 0);
    const Silhouette standing = silhouette(draw());
    clear();
    for (const Case c : {Case{"swing1", 0.1f}, Case{"swing2", 0.22f}, Case{"swing3", 0.28f}, Case{"shield", 0.3f},
                         Case{"hurt", 0.1f}, Case{"death", 1.0f}}) {
        SCOPED_TRACE(c.clip);
        figure("boy.glb", c.clip, c.seconds);
        const RgbaImage picture = draw();
        keep(picture, std::string("boy_") + c.clip);
        const Silhouette posed = silhouette(picture);
        const int moved = std::abs(posed.top - standing.top) + std::abs(posed.bottom - standing.bottom) +
                          std::abs(posed.left - standing.left) + std::abs(posed.right - standing.right);
        EXPECT_GT(moved, 6);
        clear();
    }
}

TEST_F(CharacterFiguresPicture, TheThreeEnemyKindsReadApartByTheirOutlines) {
    auto outline = [&](const std::string& model, const std::string& clip, float seconds) {
        figure(model, clip, seconds);
        const RgbaImage picture = draw();
        keep(picture, model.substr(0, model.find('.')) + "_" + clip);
        clear();
        return silhouette(picture);
    };
    const Silhouette grunt = outline("grunt.glb", "idle", 0), brute = outline("brute.glb", "idle", 0),
                     shooter = outline("shooter.glb", "idle", 0);
    // Heights: the grunt small, the shooter about the boy's, the brute above both.
    EXPECT_LT(grunt.height() * 1.15, shooter.height());
    EXPECT_LT(shooter.height() * 1.05, brute.height());
    // Breadth: the brute broadest by far, the shooter narrowest.
    EXPECT_GT(brute.width(), grunt.width() * 1.5);
    EXPECT_LT(shooter.width(), grunt.width());
    EXPECT_GT(brute.pixels, grunt.pixels * 2.5);
    // Each one's attack moves its outline (the weapon raised, the staff levelled).
    for (const auto& [model, clip, seconds] : {std::tuple{"grunt.glb", "attack", 0.25f}, std::tuple{"brute.glb", "attack", 0.25f},
                                               std::tuple{"shooter.glb", "shoot", 0.3f}, std::tuple{"grunt.glb", "death", 0.8f},
                                               std::tuple{"brute.glb", "stagger", 0.1f}}) {
        SCOPED_TRACE(std::string(model) + "#" + clip);
        const Silhouette rest = outline(model, "idle", 0);
        const Silhouette posed = outline(model, clip, seconds);
        const int moved = std::abs(posed.top - rest.top) + std::abs(posed.bottom - rest.bottom) +
                          std::abs(posed.left - rest.left) + std::abs(posed.right - rest.right);
        EXPECT_GT(moved, 6);
    }
}
