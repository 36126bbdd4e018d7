/*
 * Builds meshes from lines of shape text, given through Content::Provide and loaded by
 * Models::Load, and checks them as geometry and as drawn. The first tests cover volume, colours,
 * includes, error messages, bones and shared corners. The next follow the chain of `coarser`
 * versions: how much cheaper each is, and which one DrawList picks for drawing and for shadows by
 * distance, skipping, shadow map and fog. The last cover hidden faces, the solids inside shapes,
 * and meshes that are forgotten and made again.
 */
#include "engine/content/Content.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/model/Models.h"
#include "tests/support/EngineTest.h"

#include <fmt/format.h>

namespace Engine {
namespace {

class ModelTest : public EngineTest {
protected:
    std::shared_ptr<const Mesh> MeshOf(const std::string& shape) {
        // A new path for every call, because a loaded mesh is kept by its path and a second shape
        // under the same one could get the first mesh back. The numbers start at 1 in each test,
        // so the first shape is "models/test1".
        const std::string path = "models/test" + std::to_string(++_count);
        Content::Provide(path, Json{{"shapes", {shape}}});
        return Models::Load(path);
    }

private:
    int _count = 0;
};

/// Right only for closed surfaces that face outward.
float Volume(const Mesh& mesh) {
    float volume = 0;
    // Moving a closed surface leaves its volume alone. The shift is there for open ones: a missing
    // face in a plane through the origin would add nothing to the sum and so go unnoticed without
    // it.
    const auto at = [&](size_t i) { return mesh.positions[mesh.indices[i]] + Vector3(3, 5, 7); };
    for (size_t i = 0; i < mesh.indices.size(); i += 3)
        volume += Dot(at(i), Cross(at(i + 1), at(i + 2))) / 6;
    // The sum of signed tetrahedra from the origin to each triangle; faces that look inward count
    // against it.
    return volume;
}

TEST_F(ModelTest, ShapesAreClosedAndFaceOutward) {
    // Balls take radii, so 1,2,3 gives 4/3 Pi x 6 = 8 Pi, while boxes take whole sides, so 1,2,3
    // gives 6. With 4 sides a ball is an octahedron of 4/3. Copies multiply: three around, times
    // two rows of 2, make 12 unit boxes.
    const std::pair<std::string, float> cases[] = {
        {"ball 0 1,2,3 smooth sides=48", 8 * Pi},
        {"ball 0 1 sides=4", 4.f / 3},
        {"ball 0 1", 2.536f},
        {"box 0 1,2,3 rot=10,20,30", 6},
        {"box 0 2 round=.1 sides=15", 7.94f},
        {"roof 0 2,3,4", 12},
        {"cylinder 0 1 2 sides=48", 2 * Pi},
        {"cone 0 1 3 sides=48", Pi},
        {"lathe 0 1,2 1,0 sides=48", 2 * Pi},
        {"ring 0 2 1 sides=48", 2 * Pi * 2 * 2.828f},
        {"tube 0 0,0,1 0,0,2 1 sides=48", 2 * Pi},
        {"capsule 0 2,0,0 1 sides=48", 2 * Pi + 4 * Pi / 3},
        {"extrude 0 2 0,0 0,2 1,2 1,1 2,1 2,0", 6},
        {"box 2,0,2 1 mirror=xz", 4},
        {"box 9,0,0 1 around=3 row=2:0,2,0 row=2:0,4,0", 12},
    };
    // A circle of 48 sides holds about 0.3 percent less than a true one, well within the 2 percent
    // allowed.
    for (const auto& [shape, volume] : cases)
        EXPECT_NEAR(Volume(*MeshOf(shape + " #fff")), volume, volume * 0.02f) << shape;
}

TEST_F(ModelTest, VariantsRecolourDropAndInclude) {
    Content::Provide("models/tree", ParseJson(R"({"jitter": 0, "colors": {"leaf": "#0f0"}, "bones": ["Top 0,2,0"],
        "shapes": ["box 0 1 leaf", "box 0,2,0 1 #fff @Top"]})"));
    Content::Provide("models/stump",
                     ParseJson(R"({"extends": "tree", "colors": {"leaf": "#f00"}, "without": ["Top"]})"));

    // The short and the full name lead to one and the same mesh, not to two equal ones.
    EXPECT_EQ(Models::Load("tree"), Models::Load("models/tree"));
    // A colour given with the name goes before the model's own.
    EXPECT_EQ(Models::Load("tree leaf=#00f")->colors[0], Color::Blue);
    EXPECT_EQ(Models::Load("stump")->colors[0], Color::Red);
    // Leaving out the bone also leaves out the box that hangs on it: 12 of the tree's 24 triangles
    // remain.
    EXPECT_EQ(Models::Load("stump")->TriangleCount(), 12u);
    const auto pair = MeshOf("model stump 5,0,0 scale=2 leaf=#00f mirror");
    EXPECT_EQ(pair->colors.back(), Color::Blue);
    // The unit box doubled at x = 5 reaches from 4 to 6 and its mirror image from -6 to -4, so the
    // pair is 12 wide and 2 high and deep.
    EXPECT_EQ(pair->bounds.Size(), Vector3(12, 2, 2));
}

TEST_F(ModelTest, MistakesNameTheFileAndTheLine) {
    // One mistake to a line, among them an unknown shape, too few numbers, an unknown colour, word
    // or bone, and a number with a letter in it.
    for (const std::string shape :
         {"blob 0 1 #fff", "ball 0,1 1 #fff", "ball 0 1 mauve", "ball 0 1 #fff miror", "ball 0 1 #fff @Nose",
          "ball 0 1x #fff", "ball 0 1 #fff row=99999:1", "tube 0 1 #fff"}) {
        try {
            MeshOf(shape);
            ADD_FAILURE() << shape;
        } catch (const JsonError& error) {
            const std::string message = error.what();
            // The author of a model needs both: the path leads to the file and the quoted shape to
            // the line.
            EXPECT_TRUE(message.starts_with("models/test") && message.find(shape) != message.npos) << message;
        }
    }
    // A model that includes itself must be reported instead of being followed without end.
    Content::Provide("models/loop", Json{{"shapes", {"model loop 0"}}});
    EXPECT_THROW(Models::Load("loop"), JsonError);
}

TEST_F(ModelTest, RigidBonesCarryTheirOwnMeshes) {
    const auto mill = Spawn(R"({"model": {"bones": ["Hub 0,4,0", "rightSail 2,4,0 Hub mirror"],
        "shapes": ["block 0 1,4,1 #fff", "box 3,4,0 2,1,1 #fff mirror @rightSail"]}})");
    // Only the block belongs to the root; the two sails are meshes of their own bones.
    EXPECT_EQ(mill->Require<MeshRenderer>().GetMesh()->TriangleCount(), 12u);
    // A bone that carries no shape gets no renderer.
    EXPECT_EQ(mill->Find("Hub")->Get<MeshRenderer>(), nullptr);
    // Mirroring the bone "rightSail" made this one, with its name and its place turned over.
    const auto sail = mill->Find("Hub/leftSail");
    EXPECT_EQ(sail->Position(), Vector3(-2, 4, 0));
    // Bones and shapes are both placed in the model's space. The mirrored box at x = -3 on a bone
    // at x = -2 therefore lies at -1 in the bone's own space.
    EXPECT_EQ(sail->Require<MeshRenderer>().LocalBounds().center, Vector3(-1, 0, 0));
}

TEST_F(ModelTest, ThePigBendsWithItsBonesAndBlendShapes) {
    const auto pig = Spawn(R"({"model": "pig"})");
    auto& body = pig->Require<SkinnedMeshRenderer>();
    // The farthest that the posed surface reaches along an axis, so it answers to both bones and
    // blend shapes.
    const auto reach = [&](int axis) {
        return std::ranges::max(body.Posed().positions, {}, [&](Vector3 p) { return p[axis]; })[axis];
    };
    EXPECT_NEAR(reach(1), 1.5f, 0.05f);
    EXPECT_LT(body.GetMesh()->TriangleCount(), 5000u);
    // The weight below is set by number, so the number must be that of "pull".
    ASSERT_EQ(body.BlendShapeIndex("pull"), 2);

    // Measured before the pose changes, as the base for the comparison.
    const float width = reach(0);
    body.SetBlendShapeWeight(2, 100);
    pig->FindDescendant("head")->SetLocalPosition({0, 1, 0});
    EXPECT_GT(reach(0), width * 1.2f);
    EXPECT_GT(reach(1), 2.3f);

    // Large on screen but not the largest, then far away and in its shadow, cheaper pigs bend alike.
    const Mesh& middle = *body.GetMesh()->coarser;
    const Mesh& coarse = *middle.coarser;
    // Written as products to stay in whole numbers: the middle version has less than 70 percent of
    // the triangles, the coarse one less than half.
    EXPECT_LT(middle.TriangleCount() * 10, body.GetMesh()->TriangleCount() * 7);
    EXPECT_LT(coarse.TriangleCount() * 2, body.GetMesh()->TriangleCount());
    for (const Mesh* version : {&middle, &coarse}) {
        // The versions take turns on one skeleton, so the same bones and the same blend shape
        // numbers must fit them all.
        EXPECT_EQ(version->bindPoses, body.GetMesh()->bindPoses);
        ASSERT_EQ(version->blendShapes.size(), body.GetMesh()->blendShapes.size());
        // One offset for each vertex of this version, not of the full mesh it was made from.
        EXPECT_EQ(version->blendShapes[2].positionOffsets.size(), version->positions.size());
    }
}

TEST_F(ModelTest, FacetedShapesShareCornersWithinAFaceAndStaySharpBetweenFaces) {
    const auto mesh = MeshOf("box 0 1,2,3 #fff rot=10,20,30");
    // Six faces with four corners each. Sharing nothing would give 36, and sharing across the
    // edges 8, with normals that smooth them over.
    EXPECT_EQ(mesh->positions.size(), 24u);
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        const auto at = [&](size_t corner) { return mesh->positions[mesh->indices[i + corner]]; };
        // The normal that the triangle's winding gives; the rotation keeps it from lying along an
        // axis.
        const Vector3 face = Normalized(Cross(at(1) - at(0), at(2) - at(0)));
        for (size_t corner = 0; corner < 3; ++corner)
            EXPECT_GT(Dot(mesh->normals[mesh->indices[i + corner]], face), 0.9999f);
    }
}

TEST_F(ModelTest, EachFarVersionIsCheaperAndLeavesOutMoreOfTheSmallShapes) {
    const auto mesh = MeshOf("cylinder 0 1 4 #fff sides=12");
    // Checked first because the lines below go two steps down the chain.
    ASSERT_TRUE(mesh->coarser && mesh->coarser->coarser);
    EXPECT_LE(mesh->coarser->TriangleCount() * 2, mesh->TriangleCount());
    // The second far version has at most 70 percent of the first one's triangles, and it ends the
    // chain.
    EXPECT_LE(mesh->coarser->coarser->TriangleCount() * 10, mesh->coarser->TriangleCount() * 7);
    EXPECT_FALSE(mesh->coarser->coarser->coarser);

    // A knob a tenth of the whole is kept by the first far version and left out by the second.
    Content::Provide("models/knobbed",
                     ParseJson(R"({"shapes": ["cylinder 0 2 10 #fff sides=16", "box 0,10.4,0 .8 #f00"]})"));
    const auto knobbed = Models::Load("knobbed");
    // Finds the knob by its red vertices; the white of the cylinder has too much green to pass.
    const auto hasKnob = [](const Mesh* version) {
        return std::ranges::any_of(version->colors,
                                   [](const Color& color) { return color.r > 0.5f && color.g < 0.2f; });
    };
    ASSERT_TRUE(knobbed->coarser && knobbed->coarser->coarser);
    EXPECT_TRUE(hasKnob(knobbed.get()));
    EXPECT_TRUE(hasKnob(knobbed->coarser.get()));
    EXPECT_FALSE(hasKnob(knobbed->coarser->coarser.get()));
}

TEST_F(ModelTest, AMeshOfManyTrianglesHasAMiddleVersionOfAllItsShapesWhileItLooksLarge) {
    // A knob shown only near, which the far versions leave out.
    Content::Provide("models/fine", ParseJson(R"({"shapes": ["ball 0 2,5,2 #fff smooth sides=48",
        "box 0,5.4,0 .8 #f00 near"]})"));
    const auto mesh = Models::Load("fine");
    // The middle version is what a mesh this heavy gets, so the test means nothing if the ball
    // comes out lighter.
    ASSERT_GE(mesh->TriangleCount(), 2000u);
    ASSERT_TRUE(mesh->coarser && mesh->coarser->coarser);
    const Mesh& middle = *mesh->coarser;
    const Mesh& far = *middle.coarser;
    EXPECT_LE(middle.TriangleCount() * 10, mesh->TriangleCount() * 7);
    EXPECT_LT(far.TriangleCount(), middle.TriangleCount());
    const auto hasKnob = [](const Mesh& version) {
        return std::ranges::any_of(version.colors, [](const Color& color) { return color.g < 0.2f; });
    };
    EXPECT_TRUE(hasKnob(middle));
    EXPECT_FALSE(hasKnob(far));

    const auto drawnAt = [&](float size) {
        // Begun twice: first from 10 away to measure how large the mesh looks there, then from the
        // distance worked out from it.
        DrawList list;
        const View eye{.position = {0, 0, -10}};
        list.Begin(eye, std::nullopt, 1);
        // Farther until it looks `size` large: the apparent size falls as one over the distance.
        const float distance = 10 * list.ApparentSize(mesh->bounds) / size;
        list.Begin({.position = {0, 0, -distance}}, std::nullopt, 1);
        list.Add(*mesh, Matrix4(1), Material{});
        return list.Items().at(0).mesh;
    };
    EXPECT_EQ(drawnAt(0.4f), mesh.get());
    EXPECT_EQ(drawnAt(0.2f), &middle);
    EXPECT_EQ(drawnAt(0.06f), &far);
}

TEST_F(ModelTest, ShadowsAreCastByACoarserVersionThanIsDrawn) {
    const auto mesh = MeshOf("cylinder 0 1 4 #fff sides=12");
    const Material material;
    const auto itemAt = [&](float distance) {
        DrawList list;
        const View eye{.position = {0, 0, -distance}};
        // The second view is that of the light, whose extent decides how large the mesh is in the
        // shadow map.
        list.Begin(eye, View{.position = {0, 0, -100}, .orthographic = true, .orthographicSize = 50}, 1);
        list.options.castShadows = true;
        list.Add(*mesh, Matrix4(1), material);
        // Returned as a copy, since the list ends with this call.
        return list.Items().at(0);
    };
    const auto close = itemAt(6), middle = itemAt(20), far = itemAt(60);
    EXPECT_EQ(close.mesh, mesh.get());
    EXPECT_EQ(close.caster, mesh.get());
    EXPECT_EQ(middle.mesh, mesh.get());
    // From 20 away the full mesh is still drawn, but its shadow is already cast by the next
    // version.
    EXPECT_EQ(middle.caster, mesh->coarser.get());
    EXPECT_EQ(far.mesh, mesh->coarser.get());
    EXPECT_TRUE(close.options.castShadows && middle.options.castShadows);
}

TEST_F(ModelTest, SkippedFinestVersionsAreAFloorUnderTheDetailThatDistanceChooses) {
    // Three versions; at 6 the full one is drawn, at 60 the first far one.
    const auto mesh = MeshOf("cylinder 0 1 4 #fff sides=12");
    // Exactly three, so that a skip of 3 below goes past the end of the chain.
    ASSERT_TRUE(mesh->coarser && mesh->coarser->coarser && !mesh->coarser->coarser->coarser);
    const Mesh* versions[] = {mesh.get(), mesh->coarser.get(), mesh->coarser->coarser.get()};
    struct Case {
        float distance;
        int skipped;
        int drawn;
    };
    // What is drawn is the coarser of the two choices, held to the last version. At 6, skipping 3
    // gives version 2; at 60, where distance already chose version 1, skipping 1 changes nothing.
    const Case cases[] = {{6, 0, 0}, {6, 1, 1}, {6, 3, 2}, {60, 0, 1}, {60, 1, 1}, {60, 2, 2}};
    for (const auto& [distance, skipped, drawn] : cases) {
        DrawList list;
        list.Begin({.position = {0, 0, -distance}}, std::nullopt, 1);
        // Must come after Begin, which sets it back to 0, as the end of the loop checks.
        list.finestSkipped = skipped;
        list.Add(*mesh, Matrix4(1), Material{});
        EXPECT_EQ(list.Items().at(0).mesh, versions[drawn]) << distance << " skipping " << skipped;
        list.Begin({.position = {0, 0, -distance}}, std::nullopt, 1);
        EXPECT_EQ(list.finestSkipped, 0);
    }
}

TEST_F(ModelTest, ACasterNearTheEyeTakesTheDetailOfItsSizeInTheShadowMap) {
    // Radius 2.45, 6 away: drawn in full and, by its size on screen, cast in full.
    const auto mesh = MeshOf("cylinder 0 1 4 #fff sides=12");
    ASSERT_TRUE(mesh->coarser && mesh->coarser->coarser);
    struct Case {
        float mapHalfWidth;
        const Mesh* caster; ///< null when it casts no shadow
    };
    // With a radius of 2.45 the mesh takes up about 4.9 percent of the map's half width at 50, 1.6
    // at 150, 0.6 at 400 and 0.25 at 1000, where it is too small to cast at all.
    const Case cases[] = {
        {50, mesh.get()}, {150, mesh->coarser.get()}, {400, mesh->coarser->coarser.get()}, {1000, nullptr}};
    for (const auto& [mapHalfWidth, caster] : cases) {
        DrawList list;
        list.Begin({.position = {0, 0, -6}},
                   View{.position = {0, 0, -100}, .orthographic = true, .orthographicSize = mapHalfWidth}, 1);
        list.options.castShadows = true;
        list.Add(*mesh, Matrix4(1), Material{});
        const auto& item = list.Items().at(0);
        // The shadow map's size must not reach over into what is drawn on screen.
        EXPECT_EQ(item.mesh, mesh.get()) << mapHalfWidth;
        EXPECT_EQ(item.options.castShadows, caster != nullptr) << mapHalfWidth;
        if (caster) EXPECT_EQ(item.caster, caster) << mapHalfWidth;
    }
}

TEST_F(ModelTest, WhatTheFogHidesIsDrawnAndCastCoarserSooner) {
    // At 20, drawn in full and cast one step coarser with no fog; its nearest point is 19 deep.
    const auto mesh = MeshOf("cylinder 0 1 4 #fff sides=12");
    // Walks down the chain from the full mesh; the cases ask for no more than two steps.
    const auto coarser = [&](int steps) {
        const Mesh* version = mesh.get();
        for (int step = 0; step < steps; ++step)
            version = version->coarser.get();
        return version;
    };
    struct Case {
        std::optional<Fog> fog;
        bool takesFog;
        float clearness;
        int drawnSteps, castSteps; ///< coarser than the mesh
    };
    // The clearness is worked out for a depth of 19. Linear fog from 10 to 40 leaves (40 - 19) /
    // 30 = 0.7 and from 10 to 25 leaves 6 / 15 = 0.4. Exponential fog of 0.05 leaves exp(-0.95),
    // and the squared kind with 0.01 leaves exp(-0.19 x 0.19).
    const Case cases[] = {
        {std::nullopt, true, 1, 0, 1},
        {Fog{.enabled = false, .start = 10, .end = 25}, true, 1, 0, 1},
        {Fog{.start = 100, .end = 200}, true, 1, 0, 1},
        {Fog{.start = 10, .end = 40}, true, 0.7f, 0, 1},
        {Fog{.start = 10, .end = 25}, true, 0.4f, 1, 2},
        {Fog{.start = 10, .end = 25}, false, 0.4f, 0, 1},
        {Fog{.start = 0, .end = 10}, true, 0, 2, 2},
        {Fog{.mode = FogMode::Exponential, .density = 0.05f}, true, std::exp(-0.95f), 1, 2},
        {Fog{.mode = FogMode::ExponentialSquared, .density = 0.01f}, true, std::exp(-0.0361f), 0, 1},
    };
    for (const auto& [fog, takesFog, clearness, drawnSteps, castSteps] : cases) {
        DrawList list;
        list.Begin({.position = {0, 0, -20}},
                   View{.position = {0, 0, -100}, .orthographic = true, .orthographicSize = 50}, 1);
        // Set after Begin and before Add, so that the fog is known when the item is made.
        if (fog) list.SetFog(*fog);
        list.options.castShadows = true;
        Material material;
        material.fog = takesFog;
        list.Add(*mesh, Matrix4(1), material);
        const auto& item = list.Items().at(0);
        const std::string label =
            fog ? fmt::format("fog {} to {}, density {}, taken {}", fog->start, fog->end, fog->density, takesFog)
                : "no fog";
        // Clearness goes by the bounds and the fog alone, so it is 0.4 even for the material that
        // takes no fog and keeps its detail.
        EXPECT_NEAR(list.Clearness(item.bounds), clearness, 0.01f) << label;
        EXPECT_EQ(item.mesh, coarser(drawnSteps)) << label;
        EXPECT_EQ(item.caster, coarser(castSteps)) << label;
    }
}

TEST_F(ModelTest, FacesInsideAnotherSolidOfTheirBoneAreLeftOut) {
    struct Case {
        std::string white, red;
        Json model;
        float leastShareKept, mostShareKept; ///< of the red shape's triangles
    };
    const Case cases[] = {
        {"box 0 4", "ball 0 1", {}, 0, 0},
        // Half out of the box's top: the half above stays.
        {"box 0 4", "ball 0,2,0 1 smooth sides=16", {}, 0.35f, 0.65f},
        // The same box, twice: neither lies inside the other.
        {"box 0 4", "box 0 4", {}, 1, 1},
        // In the notch of an L, which is inside its hull but not inside it.
        {"extrude 0 2 0,0 0,2 1,2 1,1 2,1 2,0", "ball 1.5,1.5,0 .2", {}, 1, 1},
        // A skinned model's bones move apart.
        {"box 0 4", "ball 0 1 @Lid", {{"skinned", true}, {"bones", {"Lid 0,0,0"}}}, 1, 1},
    };
    int made = 0;
    for (const Case& test : cases) {
        // Most cases give no model of their own, which leaves a null here that must first become
        // an object.
        Json model = test.model.is_null() ? Json::object() : test.model;
        const auto build = [&](Json shapes) {
            model["shapes"] = std::move(shapes);
            // A path of its own for each build, or the mesh of an earlier one could come back.
            const std::string path = "models/buried" + std::to_string(++made);
            Content::Provide(path, model);
            return Models::Load(path);
        };
        // Each shape is first built alone, which gives the full count that the shares are measured
        // against.
        const size_t white = build({test.white + " #fff"})->TriangleCount();
        const size_t red = build({test.red + " #f00"})->TriangleCount();
        const auto both = build({test.white + " #fff", test.red + " #f00"});
        size_t redKept = 0, whiteKept = 0;
        for (size_t i = 0; i < both->indices.size(); i += 3) {
            // White and red differ in green, and all three corners of a triangle come from one
            // shape, so the first is enough.
            const bool isRed = both->colors[both->indices[i]].g < 0.5f;
            ++(isRed ? redKept : whiteKept);
            // What is kept of the ball lies outside the box, or on it.
            if (isRed && test.white == "box 0 4" && test.red.starts_with("ball") && test.leastShareKept < 1)
                EXPECT_TRUE(std::ranges::any_of(std::span(&both->indices[i], 3), [&](std::uint32_t corner) {
                    // The box reaches 2 from the centre on each axis, and 1.99 leaves room for
                    // rounding. One corner out there is enough, since a kept triangle may cross
                    // the box's surface.
                    const Vector3 away = glm::abs(both->positions[corner]);
                    return std::max({away.x, away.y, away.z}) > 1.99f;
                })) << test.red;
        }
        // The box encloses the ball or only touches the other shape, so it must keep every
        // triangle in all cases.
        EXPECT_EQ(whiteKept, white) << test.red;
        EXPECT_GE(static_cast<float>(redKept), test.leastShareKept * static_cast<float>(red)) << test.red;
        EXPECT_LE(static_cast<float>(redKept), test.mostShareKept * static_cast<float>(red)) << test.red;
    }
}

TEST_F(ModelTest, SolidsLieWithinTheirClosedConvexShapesInEveryVersion) {
    // Each shape is the whole model, so a corner lies within it when it lies behind every face.
    const std::pair<std::string, float> solid[] = {
        {"box 0 4,6,2 rot=10,20,30", 0.9f},
        {"block 0 4 round=1 sides=15", 0.5f},
        {"cylinder 0 2 6 sides=8", 0.5f},
        {"cone 0 2 4 sides=12", 0.05f},
        {"ball 0 2,3,2", 0.2f},
        {"block 0 4,8,4 taper=.5", 0.3f},
        {"lathe 0 2,0 3,2 1,5 sides=10", 0.2f},
    };
    for (const auto& [shape, least] : solid) {
        SCOPED_TRACE(shape);
        const auto mesh = MeshOf(shape + " #fff");
        float held = 0;
        for (const Mesh* version = mesh.get(); version; version = version->coarser.get()) {
            // Checked for every version, because a coarser surface can lie further in than the
            // full one and the box must fit inside it too.
            ASSERT_EQ(version->solids.size(), 1u);
            const Matrix4& box = version->solids[0];
            // The matrix maps the cube from -1 to 1, which has a volume of 8, onto the box, so its
            // determinant times 8 is the box's volume.
            held = std::max(held, 8 * std::abs(glm::determinant(glm::mat3(box))));
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of the number choose the signs: corner 5, binary 101, is (1, -1,
                // 1).
                const Vector3 at = MultiplyPoint(box, {corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1});
                for (std::size_t i = 0; i < version->indices.size(); i += 3) {
                    const Vector3 a = version->positions[version->indices[i]];
                    const Vector3 b = version->positions[version->indices[i + 1]];
                    const Vector3 c = version->positions[version->indices[i + 2]];
                    // Zero or less means on the face's plane or behind it. No tolerance is given,
                    // so the box may not stick out even by a rounding error.
                    ASSERT_LE(Dot(Normalized(Cross(b - a, c - a)), at - a), 0) << "corner " << corner;
                }
            }
        }
        // The best box of any version counts: the rotated box of 48 needs one of at least 43.2.
        EXPECT_GE(held, least * Volume(*mesh)) << "the box holds too little of the shape to hide much";
    }
    // Hollow, concave or see-through shapes hold none, nor a skin, which moves its surface; a shape small beside the
    // rest is not worth one.
    for (const std::string shape : {"ring 0 2 1 #fff", "extrude 0 2 0,0 0,2 1,2 1,1 2,1 2,0 #fff", "box 0 2 #ffffff80"})
        EXPECT_TRUE(MeshOf(shape)->solids.empty()) << shape;
    Content::Provide("models/bent",
                     ParseJson(R"({"skinned": true, "bones": ["spine 0"], "shapes": ["box 0 2 #fff @spine"]})"));
    Content::Provide("models/knob", ParseJson(R"({"shapes": ["box 0 10 #fff", "box 0,6,0 1 #f00"]})"));
    EXPECT_TRUE(Models::Load("bent")->solids.empty());
    // The large box has a solid and the small one on top of it has none.
    EXPECT_EQ(Models::Load("knob")->solids.size(), 1u);
}

TEST_F(ModelTest, ForgettingDropsOnlyTheMeshesThatNothingElseHoldsAndTheyAreMadeAgain) {
    const std::shared_ptr<const Mesh> held = MeshOf("box 0,0,0 1,1,1 #fff");
    // Only watched: the pointer that MeshOf returns is gone after this line, so nothing but the
    // cache keeps this mesh.
    const std::weak_ptr<const Mesh> loose = MeshOf("box 0,0,0 2,2,2 #fff");
    Content::ForgetUnused({Type::Of<Material>()});
    EXPECT_FALSE(loose.expired()) << "another type's forgetting keeps it";
    Content::ForgetUnused({Type::Of<Mesh>()});
    EXPECT_TRUE(loose.expired());
    // The mesh still held outside was not dropped, so loading gives back the very same one.
    EXPECT_EQ(Models::Load("models/test1"), held);
    // The text behind the path is still provided, so the dropped mesh is built anew: a box of 12
    // triangles.
    EXPECT_EQ(Models::Load("models/test2")->TriangleCount(), 12u);
}

TEST_F(ModelTest, EveryModelBuilds) {
    for (const std::string& path : Content::List("models")) {
        const auto mesh = Models::Load(path);
        // A triangle without area has no direction, and normalising its zero normal would give
        // values that are not finite.
        EXPECT_TRUE(std::ranges::all_of(mesh->positions, IsFinite) && std::ranges::all_of(mesh->normals, IsFinite))
            << path;
    }
}

} // namespace
} // namespace Engine
