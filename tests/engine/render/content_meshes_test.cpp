// The meshes tools/make_meshes.cpp builds for weapons and props, and the materials content gives
// them: sizes that fit the boy, closed shapes with flat faces turned outwards, materials that load.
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
                          {"orb", false, false},         {"pedestal", false, true},      {"anvil", false, true}};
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
