/*
 * Checks how a mesh joins equal vertices and how it gives up its lists. Welding is tested by
 * following every index before and after, so the numbering may change but not what a triangle's
 * corner looks like. Released meshes must still answer for their counts until they are cleared or
 * filled again.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <functional>

namespace Engine {
namespace {

/// Two triangles of a square, each with corners of its own: two pairs of corners could be shared.
Mesh SplitSquare() {
    Mesh mesh;
    const Vector3 a(0, 0, 0), b(0, 1, 0), c(1, 1, 0), d(1, 0, 0);
    // Corner a stands at 0 and 3, corner c at 2 and 4. Every other list gives these pairs equal
    // entries too, so a test can part 0 from 3 by changing one entry.
    mesh.positions = {a, b, c, a, c, d};
    mesh.normals.assign(6, Axis::Back);
    mesh.colors.assign(6, Color::White);
    mesh.uvs = {{0, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}};
    mesh.finishes.assign(6, {});
    mesh.boneWeights.assign(6, {});
    mesh.blendShapes.push_back({.name = "squash", .positionOffsets = std::vector(6, Vector3(0, -1, 0))});
    mesh.indices = {0, 1, 2, 3, 4, 5};
    return mesh;
}

TEST(Mesh, WeldingSharesOnlyCornersThatAgreeInEveryList) {
    // Each case changes vertex 3 in a single list, so a list that welding forgot to compare would
    // show up under its own name.
    const std::pair<const char*, std::function<void(Mesh&)>> cases[] = {
        {"equal", [](Mesh&) {}},
        {"normal", [](Mesh& mesh) { mesh.normals[3] = Axis::Up; }},
        {"colour", [](Mesh& mesh) { mesh.colors[3] = Color::Red; }},
        {"uv", [](Mesh& mesh) { mesh.uvs[3] = {0.5f, 1}; }},
        {"finish", [](Mesh& mesh) { mesh.finishes[3].glow = 1; }},
        {"bone", [](Mesh& mesh) { mesh.boneWeights[3].bones[0] = 1; }},
        {"blend shape", [](Mesh& mesh) { mesh.blendShapes[0].positionOffsets[3] = VectorZero; }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        Mesh mesh = SplitSquare();
        change(mesh);
        // Copied after the change, since welding must keep the changed entry as well.
        const Mesh before = mesh;
        mesh.Weld();
        // Corner 3 differs in every case but the first; corners 2 and 4 agree in all of them.
        EXPECT_EQ(mesh.positions.size(), std::string_view(name) == "equal" ? 4u : 5u);
        ASSERT_EQ(mesh.indices.size(), before.indices.size());
        for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
            // The same place in the index list, read in both meshes: the numbers may differ, but
            // the vertices they lead to must be equal.
            const std::uint32_t was = before.indices[i], is = mesh.indices[i];
            EXPECT_EQ(mesh.positions[is], before.positions[was]);
            EXPECT_EQ(mesh.normals[is], before.normals[was]);
            EXPECT_EQ(mesh.uvs[is], before.uvs[was]);
            EXPECT_EQ(mesh.colors[is].r, before.colors[was].r);
            EXPECT_EQ(mesh.finishes[is].glow, before.finishes[was].glow);
            EXPECT_EQ(mesh.boneWeights[is].bones, before.boneWeights[was].bones);
            EXPECT_EQ(mesh.blendShapes[0].positionOffsets[is], before.blendShapes[0].positionOffsets[was]);
        }
        EXPECT_EQ(mesh.indices.front(), 0u) << "renumbered in the order of first use";
    }
}

TEST(Mesh, WeldingDropsUnusedVerticesAndLeavesEmptyListsEmpty) {
    Mesh mesh;
    // No index uses vertex 0. The rest are numbered as the indices 3, 1, 2 first meet them, so old
    // vertex 3 becomes 0, 1 stays 1 and 2 stays 2.
    mesh.positions = {{9, 9, 9}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh.indices = {3, 1, 2};
    mesh.Weld();
    EXPECT_EQ(mesh.positions, (std::vector<Vector3>{{1, 1, 0}, {0, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    // The mesh came without normals or colours; welding must neither read past these lists nor
    // fill them up.
    EXPECT_TRUE(mesh.normals.empty());
    EXPECT_TRUE(mesh.colors.empty());
}

TEST(Mesh, ReleasedListsKeepTheirCountsUntilTheMeshIsRefilled) {
    Mesh kept = SplitSquare();
    kept.ReleaseLists();
    EXPECT_EQ(kept.positions.size(), 6u) << "only a mesh that asks for it loses its lists";

    Mesh mesh = SplitSquare();
    mesh.releasedOnUpload = true;
    mesh.ReleaseLists();
    EXPECT_TRUE(mesh.positions.empty() && mesh.normals.empty() && mesh.uvs.empty() && mesh.indices.empty());
    // An empty list could still hold its memory; a capacity of 0 shows that it was given back.
    EXPECT_EQ(mesh.positions.capacity(), 0u);
    // Remembered from before the release: 6 vertices, and 6 indices that make 2 triangles.
    EXPECT_EQ(mesh.VertexCount(), 6u);
    EXPECT_EQ(mesh.TriangleCount(), 2u);

    mesh.Clear();
    EXPECT_EQ(mesh.TriangleCount(), 0u) << "a cleared mesh has no triangles left to draw";
    mesh.positions = {VectorZero, Axis::Up, Axis::Right};
    mesh.indices = {0, 1, 2};
    // From here the counts must come from the new lists, not from those remembered at the release.
    mesh.MarkChanged();
    EXPECT_EQ(mesh.VertexCount(), 3u);
    EXPECT_EQ(mesh.TriangleCount(), 1u);
}

} // namespace
} // namespace Engine
