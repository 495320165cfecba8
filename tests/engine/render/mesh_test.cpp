/*
 * Tests meshes at three levels: the built-in shapes, the editing rules of a Mesh, and the
 * components that show or deform one. The shape test walks every triangle to check size, winding
 * and normals, and the editing test feeds a quad arrays that do not fit it. The filter test
 * follows one cube from a shared mesh to a private copy and reads the renderer's bounds along the
 * way. The baking tests place bones, record their rest pose and then move them, so their order of
 * calls matters: bind poses are taken before a bone is lifted.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Compares component by component with an absolute tolerance, so results of matrix and
// trigonometric work may differ by rounding. The checks are EXPECTs, so a mismatch in x still lets
// y and z report.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(PrimitiveMesh, ShapesHaveTheirSizesAndFaceOutwards) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
        bool closed;          // faces point away from the centre
        Vector3 facing;       // for open shapes: the side the faces show
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}, true, {}},
        {PrimitiveType::Sphere, {1, 1, 1}, true, {}},
        {PrimitiveType::Capsule, {1, 2, 1}, true, {}},
        {PrimitiveType::Cylinder, {1, 2, 1}, true, {}},
        {PrimitiveType::Plane, {10, 0, 10}, false, Vector3::up()},
        {PrimitiveType::Quad, {1, 1, 0}, false, Vector3::back()},
    };
    for (const Case& c : cases) {
        // All shapes run through the same assertions, so the trace adds the enum's number to tell
        // which one failed.
        SCOPED_TRACE(static_cast<int>(c.type));
        const Mesh mesh = PrimitiveMesh::build(c.type);
        expectNear(mesh.bounds().center, Vector3::zero());
        expectNear(mesh.bounds().size(), c.size);
        ASSERT_EQ(mesh.normals().size(), mesh.vertexCount());
        ASSERT_EQ(mesh.uv().size(), mesh.vertexCount());
        const std::vector<int> triangles = mesh.triangles();
        ASSERT_FALSE(triangles.empty());
        ASSERT_EQ(triangles.size() % 3, 0u);
        const auto& v = mesh.vertices();
        const auto& n = mesh.normals();
        for (size_t i = 0; i < triangles.size(); i += 3) {
            const auto a = static_cast<size_t>(triangles[i]), b = static_cast<size_t>(triangles[i + 1]),
                       d = static_cast<size_t>(triangles[i + 2]);
            // The cross product of two edges gives the side the winding faces, and its length is
            // twice the triangle's area. A triangle with repeated or collinear corners gives zero,
            // which has no direction to test.
            const Vector3 face = Vector3::cross(v[b] - v[a], v[d] - v[a]);
            ASSERT_GT(face.magnitude(), 1e-7f) << "degenerate triangle " << i / 3;
            // A closed shape is centred on the origin, so the centroid of a triangle is itself a
            // vector pointing outwards. That fails for the plane and the quad: they pass through
            // the origin, so the dot product would be 0, and the case names a direction instead.
            const Vector3 outward = c.closed ? (v[a] + v[b] + v[d]) / 3.0f : c.facing;
            ASSERT_GT(Vector3::dot(face, outward), 0.0f) << "triangle " << i / 3 << " faces inwards";
            ASSERT_GT(Vector3::dot(face, n[a]), 0.0f);
            ASSERT_NEAR(n[a].magnitude(), 1.0f, 1e-4f);
        }
    }
    EXPECT_EQ(PrimitiveMesh::shared(PrimitiveType::Cube), PrimitiveMesh::shared(PrimitiveType::Cube));
    // Six faces with four corners each: corners are not shared between faces, because each face
    // needs its own normal there.
    EXPECT_EQ(PrimitiveMesh::cube().vertexCount(), 24u);
}

TEST(Mesh, RefusesTrianglesThatDoNotFit) {
    TestWorld world;
    Mesh mesh = PrimitiveMesh::quad();
    const std::vector<int> before = mesh.triangles(0);
    // The quad has vertices 0 to 3, so index 4 is one too far; two indices make no triangle; one
    // normal cannot serve four vertices. Each refusal leaves the mesh as it was and logs one
    // message, hence the three below.
    EXPECT_FALSE(mesh.setTriangles({0, 1, 4}));
    EXPECT_FALSE(mesh.setTriangles({0, 1}));
    EXPECT_FALSE(mesh.setNormals({Vector3::up()}));
    EXPECT_EQ(mesh.triangles(0), before);
    EXPECT_EQ(world.log().messages().size(), 3u);

    // Naming submesh 2 also creates an empty submesh 1. The total is the quad's 6 indices plus
    // these 3.
    EXPECT_TRUE(mesh.setTriangles({0, 2, 1}, 2));  // a later submesh grows the count
    EXPECT_EQ(mesh.subMeshCount(), 3);
    EXPECT_TRUE(mesh.triangles(1).empty());
    EXPECT_EQ(mesh.triangles().size(), 9u);

    mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});  // index 3 is gone: submesh 0 no longer fits
    EXPECT_TRUE(mesh.triangles(0).empty());
    EXPECT_TRUE(mesh.normals().empty());
    EXPECT_EQ(mesh.triangles(2), (std::vector<int>{0, 2, 1}));
    // Corners 0, 2, 1 give the edges (0,1,0) and (1,0,0), whose cross product is (0,0,-1).
    mesh.recalculateNormals();
    expectNear(mesh.normals()[0], Vector3::back());
}

TEST(Mesh, PrivateMeshOfAFilterAndRendererBounds) {
    TestWorld world;
    auto shared = std::make_shared<Mesh>(PrimitiveMesh::cube());
    GameObject* object = world.create("Box");
    auto* filter = object->addComponent<MeshFilter>();
    auto* renderer = object->addComponent<MeshRenderer>();
    filter->setSharedMesh(shared);
    object->transform().setPosition({10, 0, 0});
    object->transform().setLocalScale({2, 2, 2});
    // World bounds include the transform: the unit cube at scale 2 measures 2 on each side, around
    // x = 10.
    expectNear(renderer->bounds().center, {10, 0, 0});
    expectNear(renderer->bounds().size(), {2, 2, 2});

    // Asking for mesh() gives the filter its own copy, so the edit below leaves the shared cube at
    // 24 vertices. A second call returns the same copy rather than cloning again.
    Mesh* own = filter->mesh();
    own->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 3, 0}});
    EXPECT_EQ(shared->vertexCount(), 24u);
    EXPECT_EQ(filter->mesh(), own);
    // The renderer follows the filter's new mesh. Local bounds leave out the object's scale of 2,
    // so the size is that of the raw vertices.
    expectNear(renderer->localBounds().size(), {1, 3, 0});
}

TEST(SkinnedMeshRenderer, BakeMeshWithoutBonesKeepsTheWorldScale) {
    TestWorld world;
    GameObject* object = world.create("Body");
    object->transform().setPosition({5, 1, 0});
    object->transform().setEulerAngles({0, 90, 0});
    object->transform().setLocalScale({2, 2, 2});
    auto* skinned = object->addComponent<SkinnedMeshRenderer>();
    skinned->setSharedMesh(std::make_shared<Mesh>(PrimitiveMesh::quad()));
    // With no bones, the scale is baked into the vertices while position and rotation are left
    // out. So each vertex is doubled, and the normals still point back in spite of the 90 degree
    // turn.
    const auto baked = skinned->bakeMesh();
    ASSERT_EQ(baked->vertexCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        expectNear(baked->vertices()[i], skinned->sharedMesh()->vertices()[i] * 2.0f);
        expectNear(baked->normals()[i], Vector3::back());
    }
    EXPECT_EQ(baked->triangles(0), skinned->sharedMesh()->triangles(0));
    EXPECT_TRUE(baked->boneWeights().empty());
}

TEST(SkinnedMeshRenderer, BakeMeshFollowsTheBones) {
    TestWorld world;
    GameObject* object = world.create("Body");
    GameObject* lower = world.create("Lower", object);
    GameObject* upper = world.create("Upper", object);
    upper->transform().setLocalPosition({0, 0.5f, 0});

    auto mesh = std::make_shared<Mesh>(PrimitiveMesh::quad());  // vertices 0, 1 at the bottom; 2, 3 at the top
    // toLower leaves its bone index at the default and relies on that being 0, the place of the
    // lower bone in the lists below.
    BoneWeight toLower, toUpper;
    toLower.weight[0] = 1.0f;
    toUpper.boneIndex[0] = 1;
    toUpper.weight[0] = 1.0f;
    ASSERT_TRUE(mesh->setBoneWeights({toLower, toLower, toUpper, toUpper}));
    // A bind pose takes a vertex from mesh space into its bone's space at rest. The object sits at
    // the origin unturned, so world and mesh space agree here. The order must match setBones, and
    // the matrices must be taken before a bone moves.
    mesh->setBindposes({lower->transform().worldToLocalMatrix(), upper->transform().worldToLocalMatrix()});

    auto* skinned = object->addComponent<SkinnedMeshRenderer>();
    skinned->setSharedMesh(mesh);
    skinned->setBones({Ref<GameObject>(lower), Ref<GameObject>(upper)});

    // With the bones still at rest, bone matrix and bind pose cancel out, so the bake must return
    // the original vertices.
    Mesh rest;
    skinned->bakeMesh(rest);
    for (size_t i = 0; i < 4; ++i) expectNear(rest.vertices()[i], mesh->vertices()[i]);

    upper->transform().setLocalPosition({0, 1.5f, 0});  // lift the top bone by 1
    Mesh bent;
    skinned->bakeMesh(bent);
    expectNear(bent.vertices()[0], mesh->vertices()[0]);
    expectNear(bent.vertices()[2], mesh->vertices()[2] + Vector3{0, 1, 0});
    expectNear(bent.vertices()[3], mesh->vertices()[3] + Vector3{0, 1, 0});

    destroy(upper);  // a bone that is gone holds its vertices rigidly
    // The bake reuses a mesh that already holds the lifted vertices, so it must overwrite them.
    // Vertex 2 returns to its place in the source mesh.
    skinned->bakeMesh(bent);
    expectNear(bent.vertices()[2], mesh->vertices()[2]);
}
