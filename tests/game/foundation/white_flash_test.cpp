// WhiteFlash: the hit flash and the materials it must always give back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/white_flash.h"
#include "tests/support/test_world.h"

namespace {

using Materials = std::vector<std::shared_ptr<engine::Material>>;

// 1/32 s frames: flash lengths below are whole numbers of frames.
struct Rig {
    testing_support::TestWorld world{1, 1.0f / 32.0f};
    engine::GameObject* object = world.create("Grunt");
    engine::MeshRenderer* renderer = object->addComponent<engine::MeshRenderer>();
    game::WhiteFlash* flash = object->addComponent<game::WhiteFlash>();
    Materials own{std::make_shared<engine::Material>(), std::make_shared<engine::Material>()};
    std::shared_ptr<engine::Material> white = std::make_shared<engine::Material>();

    Rig() {
        renderer->setSharedMaterials(own);
        flash->meshRenderer = renderer;
        flash->whiteMaterial = white;
        world.step();
    }
    bool showsWhite() const { return renderer->sharedMaterials() == Materials{white, white}; }
    bool showsOwn() const { return renderer->sharedMaterials() == own; }
};

}  // namespace

TEST(WhiteFlash, ANewFlashCancelsTheOneUnderWay) {
    Rig rig;
    rig.flash->setWhite(0.125f);
    EXPECT_TRUE(rig.showsWhite());
    rig.world.step(2);
    rig.flash->setWhite(0.125f);
    rig.world.step(3);  // past the end of the first flash: its restore never runs
    EXPECT_TRUE(rig.showsWhite());
    rig.world.step();  // 0.1875 s after the first call
    EXPECT_TRUE(rig.showsOwn());
    EXPECT_FALSE(rig.flash->isWhite());
}

TEST(WhiteFlash, FlashingWhileWhiteStillGivesTheOwnMaterialsBack) {
    Rig rig;
    rig.flash->setWhite(true);
    rig.flash->setWhite(0.0625f);  // must not take the white material for the object's own
    rig.world.step(3);
    EXPECT_TRUE(rig.showsOwn());
}

TEST(WhiteFlash, MaterialsChangedBetweenFlashesAreKept) {
    Rig rig;
    rig.flash->setWhite(0.0625f);
    rig.world.step(3);
    const Materials changed{std::make_shared<engine::Material>()};
    rig.renderer->setSharedMaterials(changed);  // the object changes its look
    rig.flash->setWhite(0.0625f);
    EXPECT_EQ(rig.renderer->sharedMaterials(), (Materials{rig.white}));
    rig.world.step(3);
    EXPECT_EQ(rig.renderer->sharedMaterials(), changed);
}

TEST(WhiteFlash, SettingWhiteOrNotStopsAFlash) {
    Rig rig;
    rig.flash->setWhite(0.0625f);
    rig.flash->setWhite(true);
    rig.world.step(4);
    EXPECT_TRUE(rig.showsWhite());  // the flash's restore was cancelled
    rig.flash->setWhite(false);
    EXPECT_TRUE(rig.showsOwn());
}

TEST(WhiteFlash, DoesNothingOnAnInactiveObject) {
    Rig rig;
    rig.object->setActive(false);
    rig.flash->setWhite(0.125f);
    EXPECT_TRUE(rig.showsOwn());
    EXPECT_TRUE(rig.world.log().messages().empty());
}

TEST(WhiteFlash, AFlashCutShortByDeactivationRestoresAtOnce) {
    Rig rig;
    rig.flash->setWhite(0.125f);
    rig.world.step();
    rig.object->setActive(false);  // its routine ends here for good
    EXPECT_TRUE(rig.showsOwn());
    rig.object->setActive(true);
    rig.world.step(8);
    EXPECT_TRUE(rig.showsOwn());
}

TEST(WhiteFlash, WithoutARendererSaysSo) {
    testing_support::TestWorld world;
    engine::GameObject* object = world.create("Ghost");
    auto* flash = object->addComponent<game::WhiteFlash>();
    flash->setWhite(0.1f);
    flash->setWhite(true);
    EXPECT_EQ(world.log().count("No renderer"), 2u);
    ASSERT_FALSE(world.log().messages().empty());
    EXPECT_EQ(world.log().messages().front().context, "Ghost");
}
