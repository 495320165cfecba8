// The meshes tools/make_meshes.cpp builds for weapons, props and the ground, and the materials
// content gives them: sizes that fit the boy, closed shapes with flat faces turned outwards, materials that load.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/assets/asset_database.h"
#include "engine/render/material_asset.h"
#include "engine/render/mesh.h"
#include "engine/render/named_mesh.h"
#include "engine/render/texture_2d.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

struct MeshCase {
    const char* file;
    float bottom, top;  // y range
    float width;        // the larger of the x and z sizes
};

// Sizes in world units: the boy is about 2 tall; swords run along +y from the grip at the origin.
constexpr MeshCase kMeshes[] = {
    {"wooden_sword.obj", -0.13f, 1.07f, 0.30f},
    {"cerulean_bolt.obj", -0.16f, 1.40f, 0.48f},
    {"pedestal.obj", 0.0f, 1.0f, 0.78f},
    {"orb.obj", -0.25f, 0.25f, 0.5f},
    {"screw_cover.obj", 0.0f, 0.4f, 0.76f},
    {"anvil.obj", 0.0f, 0.8f, 1.14f},
    {"weapon_rack.obj", 0.0f, 1.5f, 1.0f},
    // The outdoor kit: trees and the camp stand on the origin; rocks stand in for a unit sphere,
    // crates, dummies and posts for a unit box; fences and walls are as long as the boxes they dress.
    {"pine_tree.obj", 0.0f, 4.2f, 2.44f},
    {"round_tree.obj", 0.0f, 3.58f, 2.48f},
    {"tall_tree.obj", 0.0f, 4.6f, 1.51f},
    {"rock_round.obj", -0.43f, 0.40f, 1.0f},
    {"rock_flat.obj", -0.32f, 0.29f, 1.08f},
    {"rock_tall.obj", -0.50f, 0.47f, 1.11f},
    {"crate.obj", -0.5f, 0.5f, 1.0f},
    {"training_dummy.obj", -0.5f, 0.49f, 1.0f},
    {"fence_post.obj", -0.5f, 0.5f, 0.79f},
    {"fence_14.obj", -0.6f, 0.6f, 14.0f},
    {"fence_18.obj", -0.6f, 0.6f, 18.0f},
    {"fence_7_5.obj", -0.6f, 0.6f, 7.5f},
    {"fence_5_5.obj", -0.6f, 0.6f, 5.5f},
    {"arena_wall_22.obj", -1.0f, 1.0f, 22.0f},
    {"arena_wall_16_5.obj", -1.0f, 1.0f, 16.5f},
    {"arena_gate.obj", -1.0f, 1.0f, 16.0f},
    {"tent.obj", 0.0f, 2.0f, 2.98f},
    {"campfire.obj", -0.05f, 0.85f, 1.36f},
    {"grass_tuft.obj", -0.02f, 0.39f, 0.45f},
};

class ContentMeshes : public ::testing::TestWithParam<MeshCase> {
protected:
    testing_support::TestWorld world{testing_support::TestWorld::withContent()};
};

TEST_P(ContentMeshes, HaveTheirSizeAndAreClosedWithFlatFacesTurnedOut) {
    const MeshCase& c = GetParam();
    std::string error;
    const std::shared_ptr<Mesh> mesh = NamedMesh::load(c.file, error);
    ASSERT_NE(mesh, nullptr) << error;
    const Bounds box = mesh->bounds();
    EXPECT_NEAR(box.min().y, c.bottom, 0.011f);
    EXPECT_NEAR(box.max().y, c.top, 0.011f);
    EXPECT_NEAR(std::max(box.size().x, box.size().z), c.width, 0.011f);

    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    ASSERT_EQ(n.size(), v.size());
    // Each edge, by the positions of its ends, in as many triangles going one way as the other:
    // the surface has no holes and every triangle winds the same way as its neighbours.
    std::map<std::tuple<long, long, long, long, long, long>, int> edges;
    auto key = [](const Vector3& p) { return std::tuple<long, long, long>{std::lround(p.x * 1e3f), std::lround(p.y * 1e3f), std::lround(p.z * 1e3f)}; };
    for (int submesh = 0; submesh < mesh->subMeshCount(); ++submesh) {
        const std::vector<int>& triangles = mesh->triangles(submesh);
        ASSERT_FALSE(triangles.empty());
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const int a = triangles[t], b = triangles[t + 1], i = triangles[t + 2];
            // Fronts wind clockwise: cross(b - a, c - a) points out of the front, along the face's normal.
            const Vector3 front = Vector3::cross(v[b] - v[a], v[i] - v[a]);
            EXPECT_GT(Vector3::dot(front, n[a]), 0.0f) << c.file << " triangle " << t / 3;
            EXPECT_EQ(n[a], n[b]) << "one normal per face";
            EXPECT_EQ(n[a], n[i]) << "one normal per face";
            for (auto [from, to] : {std::pair{a, b}, std::pair{b, i}, std::pair{i, a}}) {
                const auto p = key(v[from]), q = key(v[to]);
                if (p < q) {
                    ++edges[std::tuple_cat(p, q)];
                } else {
                    --edges[std::tuple_cat(q, p)];
                }
            }
        }
    }
    for (const auto& [edge, balance] : edges) EXPECT_EQ(balance, 0) << c.file << ": an open or misturned edge";
}

INSTANTIATE_TEST_SUITE_P(Generated, ContentMeshes, ::testing::ValuesIn(kMeshes),
                         [](const ::testing::TestParamInfo<MeshCase>& param) {
                             std::string name = param.param.file;
                             return name.substr(0, name.find('.'));
                         });

struct GroundCase {
    const char* file;
    float width, depth, height;  // the box it dresses, centred on the origin
};

constexpr GroundCase kGround[] = {
    {"ground_16x8.obj", 16, 8, 1},   {"ground_14x8.obj", 14, 8, 1},   {"ground_16x14.obj", 16, 14, 1}, {"ground_16x18.obj", 16, 18, 1},
    {"ground_16x22.obj", 16, 22, 1}, {"ground_12x64.obj", 12, 64, 1}, {"ground_8x8_high.obj", 8, 8, 3},
};

// A ground piece covers its box from edge to edge, its top (submesh 0) keeps within a few
// centimetres of the box's top and every facet of it faces up (a facet turned down shows the sky
// through the ground), and its sides (submesh 1) reach below the box.
TEST(ContentGround, CoversItsBoxWithATopThatFacesUp) {
    testing_support::TestWorld world{testing_support::TestWorld::withContent()};
    for (const GroundCase& c : kGround) {
        std::string error;
        const std::shared_ptr<Mesh> mesh = NamedMesh::load(c.file, error);
        ASSERT_NE(mesh, nullptr) << error;
        ASSERT_EQ(mesh->subMeshCount(), 2) << c.file << ": top and side";
        const Bounds box = mesh->bounds();
        EXPECT_NEAR(box.size().x, c.width, 0.001f) << c.file;
        EXPECT_NEAR(box.size().z, c.depth, 0.001f) << c.file;
        EXPECT_NEAR(box.center.x, 0.0f, 0.001f) << c.file;
        EXPECT_NEAR(box.center.z, 0.0f, 0.001f) << c.file;
        EXPECT_LE(box.max().y, c.height / 2 + 0.08f) << c.file;
        EXPECT_LT(box.min().y, -c.height / 2) << c.file;
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const std::vector<int>& top = mesh->triangles(0);
        ASSERT_FALSE(top.empty());
        for (size_t t = 0; t + 2 < top.size(); t += 3) {
            const Vector3 front = Vector3::cross(v[top[t + 1]] - v[top[t]], v[top[t + 2]] - v[top[t]]);
            EXPECT_GT(front.y, 0.0f) << c.file << " top triangle " << t / 3 << " is turned down";
            EXPECT_GT(n[top[t]].y, 0.5f) << c.file << " top triangle " << t / 3;
            for (size_t k = 0; k < 3; ++k) EXPECT_GT(v[top[t + k]].y, c.height / 2 - 0.2f) << c.file << ": the top sags";
        }
    }
}

// The bought sword is longer and slimmer than the first one.
TEST(ContentMeshesCompared, TheCeruleanBoltIsLongerAndSlimmerThanTheWoodenSword) {
    testing_support::TestWorld world{testing_support::TestWorld::withContent()};
    std::string error;
    const auto wooden = NamedMesh::load("wooden_sword.obj", error), bolt = NamedMesh::load("cerulean_bolt.obj", error);
    ASSERT_TRUE(wooden && bolt) << error;
    // The blade's width halfway up, from the vertices near that height.
    auto bladeWidth = [](const Mesh& mesh, float y) {
        float widest = 0;
        for (const Vector3& p : mesh.vertices()) {
            if (std::fabs(p.y - y) < 0.3f) widest = std::max(widest, std::fabs(p.x));
        }
        return widest * 2;
    };
    EXPECT_GT(bolt->bounds().size().y, wooden->bounds().size().y + 0.2f);
    EXPECT_LT(bladeWidth(*bolt, 0.7f), bladeWidth(*wooden, 0.7f));
}

// Every material other content names loads; the see-through ones blend, the others don't, and
// the textured ones carry their pixels.
TEST(ContentMaterials, LoadWithTheirLook) {
    testing_support::TestWorld world{testing_support::TestWorld::withContent()};
    AssetDatabase content(testing_support::sourceContentFolder(), world.services().types());
    struct Case {
        const char* name;
        bool seeThrough;
        bool textured;
    };
    const Case cases[] = {{"wooden_sword", false, true}, {"cerulean_bolt", false, false}, {"sword_glow", true, false},
                          {"blueprint", true, false},    {"weapon_swing", true, false},  {"weapon_stab", true, false},
                          {"orb", false, false},         {"pedestal", false, true},      {"anvil", false, true},
                          {"grass", false, true},        {"earth", false, true},         {"sand", false, true},
                          {"cliff", false, true},        {"rock", false, true},          {"fence", false, true},
                          {"bark", false, false},        {"leaves", false, false},       {"flame", false, false},
                          {"white_flash", false, false}, {"tent_canvas", false, false},  {"crate_planks", false, true}};
    for (const Case& c : cases) {
        const MaterialAsset* asset = content.load<MaterialAsset>(std::string("materials/") + c.name);
        ASSERT_NE(asset, nullptr) << c.name;
        const std::shared_ptr<Material> material = asset->material();
        EXPECT_EQ(material->renderQueue() > 2500, c.seeThrough) << c.name;
        EXPECT_EQ(material->color().a < 1.0f, c.seeThrough) << c.name;
        const auto* texture = dynamic_cast<const Texture2D*>(material->mainTexture().get());
        EXPECT_EQ(texture != nullptr, c.textured) << c.name;
        if (texture) {
            EXPECT_TRUE(texture->hasPixels()) << c.name;
            EXPECT_GT(texture->width(), 1) << c.name << " draws its texture, not one white pixel";
        }
    }
    for (const ContentError& error : content.errors()) ADD_FAILURE() << error.text();
}

}  // namespace
