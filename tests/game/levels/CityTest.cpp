/*
 * Checks that cities described in JSON are laid out, drawn and kept passable as their lines ask.
 * Some tests build the small Hillside city or bare yards of quads, where positions, batches and
 * draw distances can be worked out by hand; others go through the city files in the content and
 * hold them against physics, the economy table and their intros. Planned runs place lines through
 * a CityPlanner alone, while Template::FromJson and Instantiate build real nodes that Below and
 * Only then query. Physics, rendering and the maximum draw distance are reached through static or
 * global calls, so tests that build levels in a loop destroy each one before the next.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/SplinePath.h"
#include "engine/physics/Physics.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/model/Models.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "game/cameras/intro/LevelIntroCinematic.h"
#include "game/economy/EconomyRemoteConfig.h"
#include "game/hazards/RaceStartGrid.h"
#include "game/levels/city/AutoInstancer.h"
#include "game/levels/city/CityPlanner.h"
#include "game/levels/city/ExcludeFromAutoInstancing.h"
#include "game/levels/city/StaticRenderer.h"
#include "game/levels/database/LevelsDatabase.h"
#include "tests/support/EngineTest.h"

#include <regex>

namespace Vostrelin {
namespace {

/// A slope that falls 1 in 10 and drifts 1 in 20 to the right, with a lake to its left.
Json Hillside(const std::vector<std::string>& lines) {
    // Expected numbers in the tests come from these lines. At z = 400 the course has drifted 20 to
    // the right, the ground is at -40 and the water at -45. The hill of height -40 sinks the
    // ground around x = -60 + 20 = -40 to about -80, well under the water.
    Json city = ParseJson(R"({"metres": 1800, "reach": 100,
        "ground": {"profile": [[0, 0], [1000, -100]], "bend": [[0, 0], [1000, 50]], "water": [[0, -5], [1000, -105]],
                   "hills": [{"at": [-60, 400], "radius": 50, "height": -40}],
                   "layers": [{"name": "grass"}, {"name": "road", "aside": [0, 15]}, {"name": "lake", "shore": [-99, 0]}]},
        "solid": {"rock": "nature/rock", "barn": "farm/barn"}, "soft": {"bush": "nature/bush"}})");
    city["place"] = lines;
    return city;
}

// Shares the ways of asking where things ended up: Planned reads poses straight from the planner,
// Below and Only look at the colliders of an instantiated level.
class City : public EngineTest {
protected:
    // Returns the poses that the lines give to one prop, without building nodes. The prop must be
    // placed by one of the lines, since the result of Find is dereferenced unchecked. The poses
    // are returned by value because the planner ends with the call.
    static std::vector<PropPose> Planned(const std::vector<std::string>& lines, const std::string& prop) {
        const auto city = FromJson<CityDescription>(Hillside(lines));
        // A new planner holds no copies yet, even though the description lists the lines; each one
        // has to be fed to Place. The row test relies on this when it expects exactly 3 poses.
        CityPlanner planner(city);
        for (const std::string& line : lines)
            planner.Place(line);
        return *planner.Props().Find(prop);
    }

    // The ray starts at a height of 500 and goes down, so it reports the topmost collider under
    // that point: a prop if one stands there, otherwise ground or water.
    static std::optional<RaycastHit> Below(float x, float z) { return Physics::Raycast({x, 500, z}, Axis::Down); }
    // Limits a query to one named layer and leaves out triggers, so zones that can be flown
    // through do not count as obstacles.
    static QueryFilter Only(std::string_view layer) { return {LayerMask::Of(Layers::Index(layer)), Triggers::Ignore}; }
};

// Instancing needs copies with the same mesh and material in the same cell, while the report's
// largest combo counts them over all cells. In the last case four white quads are active, but the
// one at x = 150 lies in another cell, so 3 are instanced and the largest combo has 4. The quad at
// -30 is inactive and is not even scanned.
TEST_F(City, CopiesOfOneMeshAndMaterialThatShareACellCountAsInstanced) {
    // Quads at these x, z; the last of each case is red, and a negative x is switched off.
    struct Case {
        std::vector<std::array<float, 2>> spots;
        std::string report;
    };
    const Case cases[] = {
        {{},
         "NOT WORKING — no batchable static renderers found at all. (scanned 0 renderers, 0 instanced, 0 unique "
         "mesh/material combos, largest combo has 0 instances)"},
        // One just below a cell's edge and one just above it.
        {{{99.5f, 0}, {100.5f, 0}, {5, 5}},
         "NOT WORKING — repeated props found, but none reached the batching threshold. (scanned 3 renderers, 0 "
         "instanced, 2 unique mesh/material combos, largest combo has 2 instances)"},
        {{{10, 10}, {20, 90}, {60, 40}, {150, 10}, {-30, 30}, {40, 40}},
         "OK — 1 mesh/material combo(s) are being GPU-instanced. (scanned 5 renderers, 3 instanced, 2 unique "
         "mesh/material combos, largest combo has 4 instances)"},
    };
    for (const Case& test : cases) {
        Json children = Json::array();
        for (size_t i = 0; i < test.spots.size(); ++i) {
            const auto [x, z] = test.spots[i];
            // Red gives the last quad a material of its own, which makes the second unique combo
            // and keeps it out of the white group.
            Json material = {{"color", i + 1 == test.spots.size() ? "#ff0000" : "#ffffff"}};
            // The sign of x only carries the active flag, so the quad itself is put at the
            // absolute value: -30 becomes an inactive quad at 30.
            children.push_back({{"name", "Quad"},
                                {"position", {std::abs(x), 0, z}},
                                {"active", x >= 0},
                                {"MeshRenderer", {{"mesh", "quad"}, {"material", material}}}});
        }
        const Ref<Node> level = Instantiate(Template::FromJson({{"name", "Yard"}, {"children", children}}));
        auto& instancer = level->Add<AutoInstancer>();
        instancer.RegisterRenderers(*level);
        EXPECT_EQ(instancer.Report(), test.report);
        // Each renderer is looked at once.
        instancer.RegisterRenderers(*level);
        // A second pass over the same level must leave the numbers as they were; counting again
        // would turn 5 scanned renderers into 10.
        EXPECT_EQ(instancer.Report(), test.report);
        level->DestroyImmediate();
    }
}

TEST_F(City, MarkedCopiesAreLeftOutOfInstancingWhereverTheMarkSitsAbove) {
    const Json quad = {{"MeshRenderer", {{"mesh", "quad"}}}};
    // The third child carries the mark, and its quad sits two levels further down, so the search
    // for a mark has to climb past the direct parent.
    const Ref<Node> level = Instantiate(Template::FromJson(
        {{"name", "Yard"},
         {"children",
          {quad, quad, {{"ExcludeFromAutoInstancing", Json::object()}, {"children", {{{"children", {quad}}}}}}}}}));
    auto& instancer = level->Add<AutoInstancer>();
    instancer.RegisterRenderers(*level);
    // The marked one is looked at, and counted as scanned, but stays as it is.
    EXPECT_NE(instancer.Report().find("(scanned 3 renderers, 2 instanced,"), std::string::npos) << instancer.Report();

    // The mark counts on a parent that is switched off, and is put on only where none sits yet.
    const Ref<Node> mover = level->Child(2)->Child(0);
    // Switched off before Mark is called, so the lookup must also find marks on inactive
    // ancestors; otherwise mover would get a second one.
    level->Child(2)->SetActive(false);
    ExcludeFromAutoInstancing::Mark(*mover);
    EXPECT_FALSE(mover->Get<ExcludeFromAutoInstancing>());
    level->DestroyImmediate();
}

// StaticRenderer groups the listed nodes into cells by position and splits each cell into batches.
// The cells come in the order in which their first copy appears in the list.
TEST_F(City, PlacedCopiesGiveWayToCellsOfBatchesByTheirPlaceOnTheGround) {
    struct Case {
        float cellSize;
        std::vector<float> xs; ///< each copy's, in turn; the first cell is the first copy's
        std::vector<std::vector<std::size_t>> batches;
        float firstCellLeft; ///< the least x of its copies, less the quad's half size
    };
    // 2,499 copies at 0.2 and one at 0.1 make 2,500 in the first cell, split as 1,023 + 1,023 +
    // 454. The copy at -0.1 belongs to the cell on the other side of zero; rounding towards zero
    // instead of down would merge it with the rest.
    std::vector<float> crowded(2'499, 0.2f);
    crowded.push_back(-0.1f);
    crowded.push_back(0.1f);
    // The left edge is the least x less half a quad: 0.1 - 0.5 = -0.4, and 0.00005 - 0.5 =
    // -0.49995. With cells of 0.0001, the copy at 0.00005 falls in the first and those at 0.00015
    // and 0.00016 share the second.
    const Case cases[] = {
        {25, crowded, {{1'023, 1'023, 454}, {1}}, -0.4f},
        // Nothing is a cell of 0: one of a ten-thousandth.
        {0, {0.00005f, 0.00015f, 0.00016f}, {{1}, {2}}, -0.49995f},
    };
    for (const Case& test : cases) {
        Json children = Json::array(), placed = Json::array();
        for (std::size_t i = 0; i < test.xs.size(); ++i) {
            children.push_back({{"name", fmt::format("Tree{}", i)}, {"position", {test.xs[i], 3, 1}}});
            placed.push_back(fmt::format("Tree{}", i));
        }
        const Ref<Node> street = Instantiate(Template::FromJson(
            {{"name", "Street"},
             {"StaticRenderer", {{"_mesh", "quad"}, {"_transforms", placed}, {"cellSize", test.cellSize}}},
             {"children", children}}));
        // The cells are read after a frame has run, not straight after Instantiate.
        runtime.RunFrame();
        const auto& cells = street->Require<StaticRenderer>().Cells();
        // Stops the test here when the count is off, because the loop below indexes the expected
        // batches by cell.
        ASSERT_EQ(cells.size(), test.batches.size());
        for (std::size_t c = 0; c < cells.size(); ++c) {
            std::vector<std::size_t> sizes;
            for (const auto& batch : cells[c].batches)
                sizes.push_back(batch.size());
            EXPECT_EQ(sizes, test.batches[c]) << c;
            EXPECT_EQ(cells[c].bounds.center.y, 3);
        }
        EXPECT_NEAR(cells[0].bounds.Min().x, test.firstCellLeft, 1e-5f);
        // The nodes that only marked places are gone once another frame has run; from then on the
        // cells alone hold the copies.
        runtime.RunFrame();
        EXPECT_FALSE(street->Find("Tree0"));
        street->DestroyImmediate();
    }
}

// Only the cells that the culling camera sees are drawn, though the picture itself would take them all.
TEST_F(City, ACellBehindTheCullingCameraIsNotDrawn) {
    const Ref<Node> street = Instantiate(Template::FromJson(
        {{"name", "Street"},
         {"StaticRenderer", {{"_mesh", "quad"}, {"_transforms", {"Ahead", "Behind"}}, {"cullingCamera", "Eye"}}},
         {"children",
          {{{"name", "Eye"}, {"Camera", Json::object()}},
           {{"name", "Ahead"}, {"position", {0, 0, 10}}, {"scale", {4, 4, 4}}},
           {{"name", "Behind"}, {"position", {0, 0, -10}}, {"scale", {4, 4, 4}}}}}}));
    runtime.RunFrame();
    auto& instances = street->Require<StaticRenderer>();
    ASSERT_EQ(instances.Cells().size(), 2u);
    DrawList list;
    // Seen from z = -60 both quads lie ahead, at distances of 50 and 70, so only the Eye camera at
    // the origin can rule out the one at z = -10.
    list.Begin({.position = {0, 0, -60}}, std::nullopt, 1);
    instances.Submit(list);
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_GT(list.Items()[0].bounds.center.z, 0);
    street->DestroyImmediate();
}

// A planned city's props must reach the instancer as separate renderers. The rocks land at about
// (10, 200), (30.5, 210) and (75, 900): the first two share a cell, the third is far off, and the
// single bush has no partner, which leaves 2 instanced.
TEST_F(City, ACitysSceneryCountsCopyByCopy) {
    const Ref<Node> level = Instantiate(
        Template::FromJson({{"city", Hillside({"rock 0,200", "rock 20,210", "rock 30,900", "bush 0,300"})}}));
    auto& instancer = level->Add<AutoInstancer>();
    instancer.RegisterRenderers(*level);
    EXPECT_GE(instancer.PromotedGroups(), 1);
    EXPECT_NE(instancer.Report().find(", 2 instanced,"), std::string::npos) << instancer.Report();
    level->DestroyImmediate();
}

// The draw distance is 195 times the largest scale in the cell, raised to at least 180 and held to
// the maximum. So 0.5 gives 97.5 and becomes 180, 4 gives 780, and 10 gives 1950 and becomes 1250.
TEST_F(City, InstancedCopiesAreDrawnAsFarAsTheLargestOfTheirCellIsLarge) {
    // Pairs of quads, one unit square at scale 1, each pair in a cell of its own; and one quad alone.
    struct Case {
        std::vector<float> scales;
        float distance; // of both, as the drawers take it
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, 180}, // 97.5 is raised to the nearest
        {{1, 1}, 195},
        {{0.5f, 4}, 780}, // the smaller is drawn as far as the larger
        {{10, 7}, 1250},  // 1950 is held to the furthest
    };
    Json children = Json::array();
    // Steps of 200 along x keep the pairs in different cells. Adding the scale keeps a pair close
    // together: for the third case the quads stand at 410.5 and 414.
    for (size_t i = 0; i < std::size(cases); ++i)
        for (const float scale : cases[i].scales)
            children.push_back({{"position", {i * 200 + 10 + scale, 0, 50}},
                                {"scale", {scale, scale, scale}},
                                {"MeshRenderer", {{"mesh", "quad"}}}});
    children.push_back({{"name", "Alone"}, {"position", {-500, 0, 50}}, {"MeshRenderer", {{"mesh", "quad"}}}});
    const Ref<Node> level = Instantiate(Template::FromJson({{"name", "Yard"}, {"children", children}}));
    auto& instancer = level->Add<AutoInstancer>();
    instancer.RegisterRenderers(*level);
    // The drawers are expected in the order the children were added, so the running copy index
    // matches the cases and the lone quad comes last.
    const auto drawers = level->GetAllInChildren<MeshRenderer>();
    // Checks all drawers against one maximum. At 400 the four cases should read 180, 195, 400 and
    // 400; at 0 each instanced copy reads -1, which stands for no limit, while the lone quad stays
    // at 0.
    const auto expect = [&](float maximum) {
        for (size_t i = 0, copy = 0; i < std::size(cases); ++i)
            for (size_t j = 0; j < cases[i].scales.size(); ++j, ++copy)
                EXPECT_EQ(drawers[copy]->drawDistance, maximum <= 0 ? -1 : std::min(cases[i].distance, maximum))
                    << "case " << i << " at the maximum " << maximum;
        EXPECT_EQ(drawers.back()->drawDistance, 0) << "a copy alone keeps its own distance";
    };
    expect(1250);
    // The text shows the range before the limits are applied: 97.5 rounded to 98, and 1950 rather
    // than 1250.
    EXPECT_EQ(instancer.CullDistances(), "98..1950 m");
    // The developer panel's change reaches every instancer at once; 0 draws them at any distance.
    for (const float maximum : {400.0f, 0.0f, 1250.0f}) {
        // The setting is static and outlives this level, so the loop ends on 1250, the value that
        // the first check started from.
        AutoInstancer::SetMaxDrawDistance(maximum);
        expect(maximum);
    }
    level->DestroyImmediate();
}

// The near copy of a cell is in reach and the far one not, by their own boxes; the cell's box brings both.
TEST_F(City, InstancedCopiesOfACellComeIntoViewTogether) {
    const Json quad = {{"MeshRenderer", {{"mesh", "quad"}}}};
    Json near = quad, far = quad;
    near["position"] = {50, 0, 10};
    far["position"] = {50, 0, 95};
    const Ref<Node> level = Instantiate(Template::FromJson({{"name", "Yard"}, {"children", {near, far}}}));
    auto& instancer = level->Add<AutoInstancer>();
    instancer.RegisterRenderers(*level);
    // Counts what the render system collects for a viewer at the given point, with a fresh list
    // for each call so that the counts do not add up.
    const auto drawn = [](Vector3 eye) {
        DrawList list;
        list.Begin({.position = eye}, std::nullopt, 1);
        GetSystem<RenderSystem>().Collect(list, LayerMask::All());
        return list.Items().size();
    };
    // 195 units for a quad of one unit: the near one is 190 away, the far one 275.
    EXPECT_EQ(drawn({50, 0, -180}), 2u);
    // Ten units further back the near quad is 200 away, past the 195, so the whole cell drops out
    // at once.
    EXPECT_EQ(drawn({50, 0, -190}), 0u);
    level->DestroyImmediate();
}

// The results show 3 metres to a unit: 600 metres is z = 300, the middle of the row, and a step of
// 300 metres is 100 units. The drift adds z / 20 to x and the slope takes z / 10 from y. At z =
// 300 that is x = 10 + 15 and y = -30 + 5 + 20, the last 20 being the bow, which leaves the ends
// alone.
TEST_F(City, RowsFollowTheCourseAndBow) {
    const auto row = Planned({"bush 10,600,5 metres row=3:0,300 arc=0,20"}, "bush");
    const std::vector<Vector3> expected{{20, -15, 200}, {25, -5, 300}, {30, -35, 400}};
    ASSERT_EQ(row.size(), expected.size());
    for (size_t i = 0; i < row.size(); ++i)
        EXPECT_LT(Distance(row[i].position, expected[i]), 0.01f) << i;
}

TEST_F(City, ScattersKeepToTheirLayersAndOffWaterAndBuildings) {
    const std::string scatter = "bush scatter=400 z=300,500";
    // World places at z = 400, where the drift adds 20: the barn's 50 becomes 70 and the lake's
    // -60 becomes -40.
    const Vector2 barn{70, 400}, lake{-40, 400};
    const auto anywhere = Planned({"barn 50,400", scatter}, "bush");
    EXPECT_GT(anywhere.size(), 400u);
    for (const PropPose& bush : anywhere) {
        EXPECT_GT(Distance({bush.position.x, bush.position.z}, barn), 15);
        EXPECT_GT(Distance({bush.position.x, bush.position.z}, lake), 30);
    }
    // Subtracting z / 20 undoes the drift and gives the distance from the middle of the course.
    // The road reaches 15 aside, and the bound of 21 leaves some slack beyond it.
    for (const PropPose& bush : Planned({scatter + " on=road"}, "bush"))
        EXPECT_LT(std::abs(bush.position.x - bush.position.z / 20), 21);
    // A scatter must not depend on the lines before it: the bushes come out the same with or
    // without a rock scatter ahead of them. Sharing one random sequence between lines would break
    // this, and editing one line would move the props of others.
    EXPECT_EQ(ToJson(Planned({"rock scatter=9 z=0,100", scatter}, "bush")), ToJson(Planned({scatter}, "bush")));
}

// The drift at z = 200 is 10, so the rocks stand at x = 10 and 210. The second is beyond the reach
// of 100, and the bush at 15 is soft, so a ray above either of them lands on the ground.
TEST_F(City, OnlySolidPropsWithinReachAreObstacles) {
    Instantiate(Template::FromJson({{"city", Hillside({"rock 0,200", "rock 200,200", "bush 0,300"})}}));
    EXPECT_TRUE(Below(10, 200)->collider->HasTag("Obstacle"));
    EXPECT_TRUE(Below(210, 200)->collider->HasTag("Ground"));
    EXPECT_TRUE(Below(15, 300)->collider->HasTag("Ground"));
    EXPECT_EQ(Below(-40, 400)->collider->GetNode().Name(), "Water");
    EXPECT_NEAR(Below(-40, 400)->point.y, -45, 0.2f);
}

// Building the template must throw a JsonError that contains the whole line, so that an author can
// find it. The lines go wrong in different ways: yak is in neither prop table, moon is not a layer
// of Hillside, and z=9,0 runs backwards.
TEST_F(City, AMistakenLineIsQuotedInItsError) {
    for (const std::string line :
         {"yak 0,0", "rock", "rock 1", "rock 0,0 row=3", "rock 0,0 row=1e9:0,1", "rock 0,0 spin=2",
          "rock scatter=1 on=moon", "rock scatter=1 z=9,0", "rock 0,0 scale=0"}) {
        try {
            Template::FromJson({{"city", Hillside({line})}});
            ADD_FAILURE() << line;
        } catch (const JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(line), std::string::npos) << error.what();
        }
    }
}

TEST_F(City, EachHasALevelStartAndAnOpenLaneToItsFinish) {
    for (const std::string& path : Content::List("cities")) {
        SCOPED_TRACE(path);
        const Ref<Node> level = Instantiate(Template(path));
        const auto city = FromJson<CityDescription>(Content::Document(path)->at("city"));
        const CityPlanner planner(city);
        // Ten points 12 apart across the start, from -54 to 54, must all lie at height 0.
        for (float x = -54; x <= 54; x += 12)
            EXPECT_NEAR(Below(x, 0)->point.y, 0, 0.01f) << x;

        std::vector<Collider*> found;
        // ToWorld takes aside, along and up, in that order, while the box's half sizes are x, y,
        // z. Each box covers 10 to either side, from the ground to 30 above it, and 5 before and
        // behind, so steps of 10 along the course leave no gap. Obstacles outside the Scenery node
        // may stand in the lane.
        for (float z = 0; z < city.FinishZ(); z += 10) {
            Physics::OverlapBox(planner.ToWorld({0, z, 15}), {10, 15, 5}, NoRotation, found, Only("Obstacle"));
            for (const Collider* collider : found)
                EXPECT_FALSE(collider->GetNode().GetInParent<Scenery>()) << collider->GetNode().Name() << " at " << z;
        }
        // The finish has to reach 100 aside, both near the ground and at the city's ceiling, so
        // that a flight cannot pass over it or beside it. The query takes no filter, because Only
        // would skip triggers.
        for (const float height : {2.0f, city.ceiling}) {
            Physics::OverlapSphere(planner.ToWorld({100, city.FinishZ(), height}), 1, found);
            EXPECT_TRUE(
                std::ranges::any_of(found, [](const Collider* collider) { return collider->HasTag("Finish"); }));
        }
        // Colliders of a level left standing would answer the rays and overlaps of the next city.
        level->DestroyImmediate();
    }
}

TEST_F(City, EachIntroOpensOnItsBossInPlainSight) {
    for (const std::string& path : Content::List("cities")) {
        SCOPED_TRACE(path);
        const Ref<Node> level = Instantiate(Template(path));
        const Ref<Node> node = level->FindDescendant("Intro");
        const auto& intro = node->Require<LevelIntroCinematic>();
        ASSERT_TRUE(intro.BossAnimator());
        EXPECT_TRUE(intro.BossAnimator()->HasTrigger("Shout"));

        // The camera's path is read at its start, so the checks below concern the opening view
        // only.
        const Vector3 eye = node->Require<SplinePath>().Position(0);
        const Vector3 face = intro.BossLookTarget()->Position();
        EXPECT_GT(face.z, eye.z);
        EXPECT_LT(Distance(eye, face), 160);
        // The ray ends at the face, so something must be hit on the way and it has to be the boss.
        // No hit means that his collider does not reach the look target; any other node means that
        // something blocks the view.
        const auto hit = Physics::Raycast(eye, Normalized(face - eye), Distance(eye, face));
        ASSERT_TRUE(hit) << "he stands too far";
        EXPECT_TRUE(hit->collider->GetNode().IsChildOf(intro.BossAnimator()->GetNode()) ||
                    &hit->collider->GetNode() == &intro.BossAnimator()->GetNode())
            << hit->collider->GetNode().Name() << " stands in front of him";
        level->DestroyImmediate();
    }
}

// Both log lines are compared with the name of the controller in use, so the test holds whichever
// city comes first in the list. The texts must match the intro's log messages to the letter.
TEST_F(City, AnIntrosBossShoutsThroughTheTriggerOfHisController) {
    const Ref<Node> level = Instantiate(Template(Content::List("cities").front()));
    auto& intro = level->FindDescendant("Intro")->Require<LevelIntroCinematic>();
    const Task<> play = intro.PlayAsync({}, {});
    runtime.RunFor(0.5);
    EXPECT_TRUE(log.Has(fmt::format("[LevelIntro] Крик через тригер «Shout» у контролері «{}».",
                                    intro.BossAnimator()->Controller()->name)));
    EXPECT_TRUE(log.Has(fmt::format("[LevelIntro] Бос «Boss»: активний=true, контролер «{}», гігант=",
                                    intro.BossAnimator()->Controller()->name)));
    level->DestroyImmediate();
}

// Prices grow with the distance of the city's economy row, so a course of another length would be priced wrongly.
TEST_F(City, EachIsAsLongAsItsEconomyRow) {
    const auto economy = FromJson<EconomyRemoteConfig>(*Content::Document("config/remote/economy"));
    const auto& levels = Content::Load<LevelsDatabase>("config/levels")->Levels();
    // The rows repeat when there are more levels than rows: with 10 rows, level 10 is held against
    // row 0 again.
    for (size_t index = 0; index < levels.size(); ++index) {
        const auto city = FromJson<CityDescription>(Content::Document(levels[index])->at("city"));
        EXPECT_EQ(city.metres, economy.Levels.at(index % economy.Levels.size()).Distance) << levels[index];
    }
}

// A race seats up to ten racers 12 apart, centred on the slingshot: an odd count puts one at x = 0, an even one at
// x = 6, so every multiple of 6 out to 54 may hold a slingshot with its pig pulled back behind it.
TEST_F(City, TheRaceCitiesLeaveTheirStartRowFree) {
    // The outermost of ten seats, 12 apart and centred, is at 4.5 * 12 = 54, and 5 more clears the
    // racer's sides. Props inside this strip are allowed only if their tops stay under 1.2.
    constexpr float OuterSeat = 54, RowHalfWidth = OuterSeat + 5, RowBack = -9, RowFront = 12, GroundDetail = 1.2f;
    const Json& chapter = Content::Document("config/levels")->at("_chapters").at(0).at("_levels");
    for (int index = 0; index < 4; ++index) {
        const std::string path = chapter.at(index).at("_level");
        SCOPED_TRACE(path);
        const auto city = FromJson<CityDescription>(Content::Document(path)->at("city"));
        CityPlanner planner(city);
        for (const std::string& line : city.place)
            planner.Place(line);
        for (const auto& [prop, poses] : planner.Props()) {
            // A prop can be named in the solid or the soft table; names found in neither have no
            // model to measure and are skipped.
            const std::string* model = city.solid.Find(prop);
            if (!model) model = city.soft.Find(prop);
            if (!model) continue;
            const float height = Models::Load(*model)->bounds.Max().y;
            for (const PropPose& pose : poses)
                if (std::abs(pose.position.x) < RowHalfWidth && pose.position.z > RowBack && pose.position.z < RowFront)
                    EXPECT_LT(pose.position.y + height * pose.scale, GroundDetail)
                        << prop << " at " << pose.position.x << "," << pose.position.z;
        }

        // Every seat stands on level ground, and the row has a frame to copy and a grid to frame it.
        const Ref<Node> level = Instantiate(Template(path));
        for (float x = -OuterSeat; x <= OuterSeat; x += 6)
            EXPECT_NEAR(Below(x, 0)->point.y, 0, 0.01f) << x;
        // A grid that is switched off counts as well.
        EXPECT_TRUE(level->GetInChildren<RaceStartGrid>(Search::IncludeInactive));
        EXPECT_TRUE(RaceStartGrid::FindFrame(level, nullptr));
        level->DestroyImmediate();
    }
}

// The intro's length reads in groups of three digits, as the results and the league write a distance.
TEST_F(City, TheIntroGivesItsCitysLengthInGroupsOfThreeDigits) {
    // Accepts "600 m" and "1 800 m" but not "1800 m": one to three digits, then groups of exactly
    // three after a space, then the unit.
    const std::regex grouped(R"(\d{1,3}( \d{3})* (m|ft))");
    bool sawThousands = false;
    for (const std::string& path : Content::List("cities")) {
        SCOPED_TRACE(path);
        const Ref<Node> level = Instantiate(Template(path));
        const Ref<Node> length = level->Find("Intro/IntroCanvas/Hud/Length");
        ASSERT_TRUE(length);
        const std::string text = length->Require<Text>().GetText();
        EXPECT_TRUE(std::regex_match(text, grouped)) << text;
        // A first and a last space at different places mean that there is a group break besides
        // the space before the unit. "1 800 m" has them at 1 and 5, "600 m" has only the one at 3.
        sawThousands |= text.find(' ') < text.rfind(' ');
        level->DestroyImmediate();
    }
    EXPECT_TRUE(sawThousands) << "some city is longer than 999";
}

// The taunt is the boss's line: over a city without one it would hang in the empty sky.
TEST_F(City, OnlyABossTauntsThePigInItsCitysIntro) {
    // One set of cameras serves all the cities, so it is built once, outside the loop.
    const Ref<Node> cameras = Instantiate(Template("scenes/main/cameras"));
    for (const std::string& path : Content::List("cities")) {
        SCOPED_TRACE(path);
        const Ref<Node> level = Instantiate(Template(path));
        const Ref<Node> bubble = level->Find("Intro/IntroCanvas/Bubble");
        ASSERT_TRUE(bubble);
        // The bubble must start hidden, otherwise finding it active later would not show that the
        // intro had brought it up.
        EXPECT_FALSE(bubble->IsActiveSelf());
        const Ref<LevelIntroCinematic> intro = level->GetInChildren<LevelIntroCinematic>();
        intro->SetMusicPool({"PigFlyMusic2"});
        const Task<> play = intro->PlayAsync({}, {});
        runtime.RunFor(1);
        EXPECT_EQ(bubble->IsActiveSelf(), static_cast<bool>(intro->BossAnimator()));
        level->DestroyImmediate();
        // Lets time run on after the level is gone, while the task is still held, before the next
        // city's intro starts.
        runtime.RunFor(3);
    }
}

// Sweeps a ball of radius 2 along each leg of the expected flight, shifted to the four corners of
// the steering range, 24 aside and 14 up or down. The first sweep starts at (-24, 14, 120) and
// moves by (2, 2, 180). Moving a rail point means checking the farm's props along both legs that
// meet there.
TEST_F(City, TheFarmLeavesRoomForTheFirstFlightAndItsGiant) {
    Instantiate(Template("cities/farm"));
    const QueryFilter solids{.triggers = Triggers::Ignore};
    const std::vector<Vector3> rail{{0, 28, 120}, {2, 30, 300}, {4, -40, 520}, {6, -62, 850}, {8, -64, 1150}};
    for (size_t i = 1; i < rail.size(); ++i)
        for (const Vector3& steered :
             {Vector3(-24, -14, 0), Vector3(24, -14, 0), Vector3(-24, 14, 0), Vector3(24, 14, 0)}) {
            const Vector3 leg = rail[i] - rail[i - 1];
            const auto hit = Physics::SphereCast(rail[i - 1] + steered, 2, leg, Length(leg), solids);
            // The message reads the hit, which is fine because it is only put together when the
            // check fails, and then there is a hit.
            EXPECT_FALSE(hit) << hit->collider->GetNode().Name() << " at " << hit->point.z;
        }

    std::vector<Collider*> found;
    // Keeps scenery out of a radius of 35 around the ground at (8, 820), the giant's place.
    // Obstacles that do not belong to the Scenery node, such as the giant's own, are allowed
    // there.
    Physics::OverlapSphere(Below(8, 820)->point, 35, found, Only("Obstacle"));
    for (const Collider* collider : found)
        EXPECT_FALSE(collider->GetNode().GetInParent<Scenery>()) << collider->GetNode().Name();
}

} // namespace
} // namespace Vostrelin
