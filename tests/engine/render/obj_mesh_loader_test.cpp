// Meshes read from OBJ text: shared corners, fans, submeshes by material, the turn from the
// file's right-handed space into the world's, and errors that name the line.
#include "engine/render/obj_mesh_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// cross(b - a, c - a) of triangle `t`: out of its front.
Vector3 faceNormal(const Mesh& mesh, size_t t) {
    const std::vector<int> tri = mesh.triangles();
    const Vector3 a = mesh.vertices()[static_cast<size_t>(tri[t * 3])];
    const Vector3 b = mesh.vertices()[static_cast<size_t>(tri[t * 3 + 1])];
    const Vector3 c = mesh.vertices()[static_cast<size_t>(tri[t * 3 + 2])];
    return Vector3::cross(b - a, c - a);
}

}  // namespace

TEST(ObjMeshLoader, AQuadBecomesTwoTrianglesFacingWhereTheFileSays) {
    // A unit square in the xy plane, counter-clockwise seen from +z (right-handed): its front faces +z.
    const MeshLoad load = ObjMeshLoader::parse("# a square\nv 0 0 0\nv 0 1 0\nv 1 1 0\nv 1 0 0\n"
                                               "vt 0 0\nvt 0 1\nvt 1 1\nvt 1 0\nvn 0 0 1\n"
                                               "f 1/1/1 4/4/1 3/3/1 2/2/1\n",
                                               "square");
    ASSERT_TRUE(load.ok()) << load.error;
    const Mesh& mesh = *load.mesh;
    EXPECT_EQ(mesh.name(), "square");
    EXPECT_EQ(mesh.vertexCount(), 4u);  // shared corners are one vertex each
    ASSERT_EQ(mesh.triangles().size(), 6u);
    for (size_t t = 0; t < 2; ++t) EXPECT_GT(faceNormal(mesh, t).z, 0.0f);
    // x is mirrored; y, z and the texture coordinates stay.
    EXPECT_EQ(mesh.vertices()[1], (Vector3{-1, 0, 0}));  // the file's fourth position, met second
    EXPECT_EQ(mesh.uv()[1], (Vector2{1, 0}));
    EXPECT_EQ(mesh.normals()[0], (Vector3{0, 0, 1}));
}

TEST(ObjMeshLoader, MaterialsSplitSubmeshesAndMissingNormalsAreWorkedOut) {
    const MeshLoad good = ObjMeshLoader::parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                                               "usemtl red\nf 1 3 2\nusemtl blue\nf -4 -3 -1\nusemtl red\nf 1//  4 3\n",
                                               "parts");
    ASSERT_TRUE(good.ok()) << good.error;
    const Mesh& mesh = *good.mesh;
    ASSERT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(mesh.triangles(0).size(), 6u);  // both "red" faces
    EXPECT_EQ(mesh.triangles(1).size(), 3u);
    ASSERT_EQ(mesh.normals().size(), mesh.vertexCount());
    EXPECT_NEAR(mesh.normals()[0].magnitude(), 1.0f, 1e-4f);
}

TEST(ObjMeshLoader, BadLinesAreErrorsNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {{"v 0 0 0\nv 1 0\n", "bad:2: v needs three numbers"},
                          {"v 0 0 x\n", "bad:1: not a number"},
                          {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "bad:4: corner '4' names no position"},
                          {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2 3\n", "bad:4: corner '1/1' names no texture coordinate"},
                          {"v 0 0 0\nv 1 0 0\nf 1 2\n", "bad:3: a face needs at least three corners"},
                          {"v 0 0 0\nl 1 2\n", "bad:2: unknown line 'l'"},
                          {"# nothing\n", "bad:2: no faces"}};
    for (const Case& c : cases) {
        const MeshLoad load = ObjMeshLoader::parse(c.text, "bad");
        EXPECT_FALSE(load.ok());
        EXPECT_EQ(load.error, c.error);
    }
}

TEST(ObjMeshLoader, TheGamesExampleMeshesLoad) {
    const char* root = std::getenv("KESTREL_SOURCE_DIR");
    const std::string dir = std::string(root ? root : ".") + "/content/meshes/";
    const MeshLoad crystal = ObjMeshLoader::load(dir + "crystal.obj");
    ASSERT_TRUE(crystal.ok()) << crystal.error;
    EXPECT_EQ(crystal.mesh->name(), "crystal");
    EXPECT_EQ(crystal.mesh->triangles().size(), 6u * 4u * 3u);  // six sides: a point, a side (two), a foot
    EXPECT_NEAR(crystal.mesh->bounds().max().y, 1.0f, 1e-4f);
    // Every face points away from the middle of the crystal.
    const Vector3 middle{0.0f, 0.5f, 0.0f};
    const std::vector<int> tri = crystal.mesh->triangles();
    for (size_t t = 0; t < tri.size() / 3; ++t) {
        const Vector3 a = crystal.mesh->vertices()[static_cast<size_t>(tri[t * 3])];
        EXPECT_GT(Vector3::dot(faceNormal(*crystal.mesh, t), a - middle), 0.0f) << "triangle " << t;
    }
    const MeshLoad pyramid = ObjMeshLoader::load(dir + "pyramid.obj");
    ASSERT_TRUE(pyramid.ok()) << pyramid.error;
    EXPECT_EQ(pyramid.mesh->subMeshCount(), 2);
    EXPECT_EQ(ObjMeshLoader::load(dir + "missing.obj").error, dir + "missing.obj: cannot be read");
}
