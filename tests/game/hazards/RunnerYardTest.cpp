/*
 * Drives a runner through a yard of props with scripted waits and simulated input, then reads the
 * scene nodes to see what changed. The fixture boots the game and spawns the yard, and the tests
 * look its parts up by path or hang small nodes of their own under or beside it. Results depend on
 * game time: an expectation holds for the moment its waits add up to, so changing one wait or a
 * duration in the yard shifts what later lines see. The score counter test builds its own display
 * without the yard, and the last test is plain arithmetic with no game running.
 */
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hazards/RaceStartGrid.h"
#include "game/hazards/destruction/EasyDeformer.h"
#include "game/hazards/destruction/MeshDecal.h"
#include "game/hazards/motion/DoorBash.h"
#include "game/hazards/runner/PigMovement.h"
#include "game/hazards/runner/PigRagdoll.h"
#include "game/hazards/runner/ScoreCounter.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

// Boot has to come before Instantiate, which needs the running game. The yard stands at a height
// of 500, so world positions in the tests are written around y = 500.
class RunnerYard : public GameTest {
protected:
    RunnerYard() {
        Boot();
        yard = Instantiate(Template("hazards/runner_yard"), {0, 500, 0}, NoRotation);
    }

    Ref<Node> yard;
};

TEST_F(RunnerYard, TheRunnerKicksWhatItsLevelAllowsGrowsAndSmashes) {
    Game().Wait(3.5);
    EXPECT_EQ(yard->GetInChildren<ScoreCounter>()->CurrentLevel(), 1);
    EXPECT_NEAR(yard->Find("Runner")->LocalScale().x, 1.3f, 0.001f);
    // Still at its starting z: the boulder's kick asks for a higher level than the runner has by
    // now.
    EXPECT_EQ(yard->Find("Boulder")->LocalPosition().z, 9);
    // The path has no "Pot/Shards" in front, so the lid is found here only after the smash has
    // moved it directly under the yard.
    EXPECT_TRUE(yard->Find("Lid"));
}

using RunnerScore = GameTest;

// Thresholds are running totals, while the bar and its label show progress within the current
// level: the score less the previous threshold, over the gap between the two.
TEST_F(RunnerScore, ACounterCountsLevelsInOrderAndLeavesItsTotalUntilTheFirstGain) {
    Boot();
    const Ref<Node> hud = Game().Services().Instantiate(Template::FromJson(ParseJson(R"({"name": "Hud", "Canvas": {},
        "children": [{"name": "Score", "ScoreCounter": {"progressBarFill": "Fill", "progressRatioText": "Bar/Label",
            "scoreText": "Total", "levels": [{"threshold": 10}, {"threshold": 30}, {"threshold": 60}]},
            "children": [{"name": "Bar", "use": "ui/kit/bar"}, {"name": "Total", "Text": {"text": "Score"}}]}]})")));
    Game().Wait(0.1);
    ScoreCounter& score = *hud->GetInChildren<ScoreCounter>();
    const auto ratio = [&] { return hud->Find("Score/Bar/Label")->Require<Text>().GetText(); };
    const auto fill = [&] { return hud->Find("Score/Bar/Fill")->Require<Image>().FillAmount(); };
    EXPECT_EQ(ratio(), "0/10");
    // The total is left as the display has it until the first gain counts up.
    EXPECT_EQ(hud->Find("Score/Total")->Require<Text>().GetText(), "Score");
    std::vector<int> reached;
    // Subscribed before the first gain so that no level is missed. The list keeps the order in
    // which the levels were announced.
    score.OnLevelReached.Subscribe(
        &score, [&](const ScoreCounter::LevelSettings& level) { reached.push_back(level.threshold); });

    // 15 passes the threshold of 10 and lands in the level from 10 to 30: 15 - 10 = 5 of 20, a
    // quarter of the bar.
    score.AddScore(15);
    Game().Wait(0.6);
    EXPECT_EQ(score.CurrentLevel(), 1);
    EXPECT_FLOAT_EQ(fill(), 0.25f);
    EXPECT_EQ(ratio(), "5/20");
    // The total of 70 crosses both 30 and 60 in one gain, and each crossing has to be announced,
    // in order.
    score.AddScore(55);
    Game().Wait(0.6);
    EXPECT_EQ(score.CurrentLevel(), 3);
    EXPECT_EQ(reached, (std::vector<int>{10, 30, 60}));
    // Past the last threshold the display stays at that level's full span, 60 - 30 = 30, although
    // the score is 40 above 30. Only the total goes on to show 70.
    EXPECT_FLOAT_EQ(fill(), 1);
    EXPECT_EQ(ratio(), "30/30");
    EXPECT_EQ(hud->Find("Score/Total")->Require<Text>().GetText(), "70");
}

TEST_F(RunnerYard, PropsWaitStillUntilTheirKickAndAPotsShardsComeFromItsParent) {
    Game().Wait(0.1);
    // A kinematic trigger neither falls nor blocks the runner, so a prop keeps its place until its
    // kick makes it a solid, moving body.
    for (const char* name : {"Crate", "Boulder"}) {
        SCOPED_TRACE(name);
        Node& prop = *yard->Find(name);
        EXPECT_TRUE(prop.Require<RigidBody>().IsKinematic());
        EXPECT_TRUE(prop.Require<Collider>().IsTrigger());
    }
    // The lid is held by reference from the start, because this path no longer leads to it once
    // the shards leave the pot.
    const Ref<Node> lid = yard->Find("Pot/Shards/Lid");
    ASSERT_TRUE(lid);
    ASSERT_TRUE(lid->Get<MeshCollider>());
    EXPECT_TRUE(lid->Require<MeshCollider>().IsConvex());
    EXPECT_TRUE(lid->Require<RigidBody>().IsKinematic());
    EXPECT_FLOAT_EQ(lid->Require<RigidBody>().Mass(), 0.2f);
    EXPECT_TRUE(yard->Find("Pot")->Require<RigidBody>().IsKinematic());

    // With the 0.1 s above this makes 3.5 s, the same moment at which the first test looks at the
    // yard.
    Game().Wait(3.4);
    // The crate was kicked; the boulder asks for a level the runner has not reached, and still waits.
    EXPECT_FALSE(yard->Find("Crate")->Require<RigidBody>().IsKinematic());
    EXPECT_FALSE(yard->Find("Crate")->Require<Collider>().IsTrigger());
    EXPECT_TRUE(yard->Find("Boulder")->Require<RigidBody>().IsKinematic());
    EXPECT_TRUE(yard->Find("Boulder")->Require<Collider>().IsTrigger());
    // The shard now hangs from the yard, the pot's own parent, so it does not depend on the pot
    // any more.
    EXPECT_EQ(lid->ParentPointer(), &*yard);
    EXPECT_FALSE(lid->Require<RigidBody>().IsKinematic());
}

TEST_F(RunnerYard, ADoubleTapShowsTheHaloForItsTimeAndAnotherDoesNotProlongIt) {
    Node& halo = *yard->Find("Runner/Halo");
    Game().Wait(0.1);
    EXPECT_FALSE(halo.IsActiveSelf());
    EXPECT_EQ(halo.LocalScale(), VectorZero);
    const Vector2 centre = Vector2(Screen::Size()) / 2.0f;
    // Two taps of 0.05 s down and 0.05 s up, so one call takes 0.2 s of game time, which counts in
    // the sums below.
    const auto doubleTap = [&] {
        for (int tap = 0; tap < 2; ++tap) {
            Input::SendPointerDown(0, centre);
            Game().Wait(0.05);
            Input::SendPointerUp(0, centre);
            Game().Wait(0.05);
        }
    };
    doubleTap();
    Game().Wait(0.5);
    EXPECT_TRUE(halo.IsActiveSelf());
    EXPECT_NEAR(halo.LocalScale().x, 1, 1e-4f);
    // The second double tap has to fall within the 7 s of the first. It starts 5.5 s after the
    // first one ended, and the check comes at 7.7 s. Had it restarted the time, the halo would
    // still be showing then.
    Game().Wait(5);
    doubleTap();
    Game().Wait(2);
    EXPECT_FALSE(halo.IsActiveSelf()) << "shown for 7 s from the first double tap, then shrunk away";
}

TEST_F(RunnerYard, AHaloWithNoTimeToShowIsShrunkAwayAgainAtOnce) {
    // This holder has a Halo child of its own and stands 100 above the yard, so the node checked
    // below is not the runner's halo.
    const Ref<Node> holder = Instantiate(Template::FromJson(ParseJson(R"({ "name": "Quick",
        "UltController": { "ultVisuals": "Halo", "activeDuration": 0 }, "children": [{ "name": "Halo" }] })")),
                                         {0, 600, 0}, NoRotation);
    Node& halo = *holder->Find("Halo");
    Game().Wait(0.1);
    const Vector2 centre = Vector2(Screen::Size()) / 2.0f;
    Input::SendPointerDown(0, centre);
    Game().Wait(0.05);
    Input::SendPointerUp(0, centre);
    Game().Wait(1);
    EXPECT_FALSE(halo.IsActiveSelf()) << "active for a single frame, then shrunk and hidden";
    EXPECT_EQ(halo.LocalScale(), VectorZero);
}

TEST_F(RunnerYard, AJumpSpeedsTheRunnerUpOnceForItsTime) {
    Node& runner = *yard->Find("Runner");
    Game().Wait(0.5);
    // The lawn's friction takes a little of what each step sets.
    const auto speed = [&] { return Length(WithY(runner.Require<RigidBody>().Velocity(), 0)); };
    EXPECT_NEAR(speed(), 5, 0.5f);
    Input::SendKey(Key::Space, true);
    Game().Wait(0.05);
    Input::SendKey(Key::Space, false);
    // The check comes 0.65 s after the key went down, while the jump's speed of 9 still holds.
    Game().Wait(0.6);
    EXPECT_NEAR(speed(), 9, 0.5f);
    Input::SendKey(Key::Space, true); // Mid-jump: no second jump, so the first still ends on time.
    Game().Wait(0.05);
    Input::SendKey(Key::Space, false);
    // Now 1.3 s after the first press but only 0.65 s after the second. A boost renewed by the
    // second press would still give 9 here, as the first did at the same age.
    Game().Wait(0.6);
    EXPECT_NEAR(speed(), 5, 0.5f);
}

TEST_F(RunnerYard, AWeightDentsTheTinAndADecalCopiesOnlyTheLawnsTop) {
    // A reference to the mesh that is dented in place, so it shows each later state. The snapshots
    // of its positions below have to be copies, or they would change along with it.
    const Mesh& tin = *yard->Find("Tin")->Require<MeshRenderer>().GetMesh();
    const auto before = tin.positions;
    Game().Wait(1.5);
    EXPECT_NE(tin.positions, before);
    // Come to rest on the tin, the weight dents it no more.
    Game().Wait(3);
    // Stops the test if the weight is still moving, since the comparison after it means something
    // only for a weight at rest.
    ASSERT_LT(Length(yard->Find("Weight")->Require<RigidBody>().Velocity()), 1);
    const auto resting = tin.positions;
    Game().Wait(1);
    EXPECT_EQ(tin.positions, resting);
    EXPECT_EQ(yard->Find("Puddle/GeneratedDecal")->Require<MeshRenderer>().GetMesh()->TriangleCount(), 2u);
}

TEST_F(RunnerYard, ADecalCopiesWholeTrianglesInTheWorldOncePerColliderAndFacingItsProjector) {
    // A slab whose mesh two colliders share, a decal pointing down at it, and one pointing up from under its top.
    const Ref<Node> bench = Instantiate(Template::FromJson(ParseJson(R"({ "name": "DecalBench", "children": [
        { "name": "Slab", "model": ["block 0,-1,0 40,1,40 #7fd648"], "children": [
            { "name": "A", "BoxCollider": { "size": [40, 1, 40], "center": [0, -0.5, 0] } },
            { "name": "B", "BoxCollider": { "size": [40, 1, 40], "center": [0, -0.5, 0] } } ] },
        { "name": "Spot", "position": [3, 0.2, 3], "rotation": [90, 0, 0], "MeshDecal": { "offset": 0.02, "createAsChild": false } },
        { "name": "Under", "position": [-3, -0.2, 3], "rotation": [-90, 0, 0], "MeshDecal": { "depth": 0.6, "backfaceCull": true } } ] })")),
                                        {200, 800, 0}, NoRotation);
    Game().Wait(0.1);
    // Looks among the scene's roots only, where a decal with createAsChild off is put. The
    // puddle's decal hangs under its own node and is not counted.
    const auto decals = [] {
        std::vector<Node*> found;
        for (const auto& root : Scene::Current().Roots())
            if (root->Name() == "GeneratedDecal") found.push_back(root.get());
        return found;
    };
    ASSERT_EQ(decals().size(), 1u);
    const Mesh& mesh = *decals().front()->Require<MeshRenderer>().GetMesh();
    // The node sits at the world's origin because the mesh holds world positions: the slab's top
    // at 800 plus the offset of 0.02 gives the height checked below.
    EXPECT_EQ(decals().front()->Position(), VectorZero);
    EXPECT_EQ(mesh.name, "DecalMesh");
    // The top's two triangles, once for each collider, whole: their far corners map beyond the texture.
    ASSERT_EQ(mesh.TriangleCount(), 4u);
    EXPECT_NEAR(mesh.positions.front().y, 800.02f, 1e-3f);
    EXPECT_TRUE(std::ranges::any_of(mesh.uvs, [](Vector2 uv) { return uv.x > 1 || uv.y < 0; }));
    // The top faces away from the decal under it, which lays nothing.
    EXPECT_FALSE(bench->Find("Under/GeneratedDecal"));
    EXPECT_EQ(GameLog().Count("MeshDecal: No triangles projected."), 1);

    // Projecting again replaces the earlier decal, so the count stays at one instead of growing
    // with each call.
    bench->Find("Spot")->Require<MeshDecal>().ProjectDecal();
    Game().Wait(0.05);
    EXPECT_EQ(decals().size(), 1u);
}

TEST_F(RunnerYard, ADentFallsOffToTheRadiusAndStopsAtTheDeepestAllowed) {
    auto sheet = std::make_shared<Mesh>();
    // Four points at 0, 0.25, 0.5 and 0.8 from the dent's centre: the middle, half the radius of
    // 0.5, its edge, and outside it.
    sheet->positions = {{0, 0, 0}, {0.25f, 0, 0}, {0.5f, 0, 0}, {0.8f, 0, 0}};
    const Ref<Node> node = Node::Create("Sheet", yard);
    node->SetPosition({10, 500, 0});
    node->Add<MeshRenderer>().SetMesh(sheet);
    auto& deformer = node->Add<EasyDeformer>();
    // Fetched after the deformer is added, because the deformer bends a mesh of its own. The sheet
    // stays as the rest shape to measure against.
    const Mesh& dented = *node->Require<MeshRenderer>().GetMesh();

    // The point is in world space, right on the first vertex. Only the direction of the push
    // counts, not its length: with -3 the depth is still 0.02, not 0.06.
    deformer.AddDent({10, 500, 0}, 2, {0, -3, 0});
    Game().Wait(0.05);
    // 1 x 2 x 0.01 at the point, half of it at half the radius, nothing from the radius on.
    for (size_t i = 0; const float depth : {-0.02f, -0.01f, 0.0f, 0.0f})
        EXPECT_NEAR(dented.positions[i++].y, depth, 1e-5f) << i;
    EXPECT_EQ(sheet->positions[0].y, 0) << "the rest shape is kept";

    // 200 x 0.01 would give 2 at the centre and 1 at half the radius. Both are over the limit, so
    // both stop at 0.5 from the rest shape, with the first dent included.
    deformer.AddDent({10, 500, 0}, 200, {0, -1, 0});
    Game().Wait(0.05);
    for (const size_t i : {0u, 1u})
        EXPECT_NEAR(Distance(dented.positions[i], sheet->positions[i]), 0.5f, 1e-5f) << "held at the deepest: " << i;
    EXPECT_EQ(dented.positions[3].y, 0);
}

// The weight dents the tin where it lands, and makes no more dents once it lies still on it.
TEST_F(RunnerYard, AFallingWeightDentsTheTinOnceAndNoMoreWhileItRests) {
    const Mesh& tin = *yard->Find("Tin")->Require<MeshRenderer>().GetMesh();
    const std::vector<Vector3> rest = tin.positions;
    // The farthest that any vertex has moved since the given snapshot, so one number speaks for
    // the whole mesh.
    const auto moved = [&](const std::vector<Vector3>& from) {
        float most = 0;
        for (size_t i = 0; i < from.size(); ++i)
            most = std::max(most, Distance(tin.positions[i], from[i]));
        return most;
    };
    Game().Wait(2);
    EXPECT_GT(moved(rest), 0.05f) << "the landing dents it";
    EXPECT_LE(moved(rest), 0.5f + 1e-4f) << "never deeper than the deepest allowed";
    const std::vector<Vector3> landed = tin.positions;
    Game().Wait(1);
    // Exactly zero, with no tolerance: a resting weight must not write to the mesh at all, as even
    // tiny dents would add up over time.
    EXPECT_EQ(moved(landed), 0) << "a weight at rest makes no dents";
}

TEST_F(RunnerYard, TheDoorRattlesBeforeItFliesOpenAndSettlesAjar) {
    bool opened = false;
    auto& door = *yard->GetInChildren<DoorBash>();
    door.Open([&] { opened = true; });
    // The callback has to come between 2.3 s and 3.9 s. By the second check the door must also
    // have stopped swinging, within 0.2 degrees of its final 17.
    Game().Wait(2.3);
    EXPECT_FALSE(opened);
    Game().Wait(1.6);
    EXPECT_TRUE(opened);
    EXPECT_LT(Angle(door.GetNode().LocalRotation(), Euler(-90, 0, 17)), 0.2f);
}

TEST_F(RunnerYard, ADoorBashedFromAnotherAngleRattlesRoundItAndSwingsTheWayItIsThrown) {
    const Ref<Node> node = Instantiate(Template::FromJson({{"DoorBash", {{"_preShakeCount", 0}}}}), yard);
    auto& door = node->Require<DoorBash>();
    const auto angle = [&] { return node->LocalRotation(); };
    door.PlayBash(60, 100, 1);
    // The door takes its starting angle inside the call itself, before any frame has run.
    EXPECT_LT(Angle(angle(), Euler(-90, 0, 60)), 1e-3f);
    // One rattle of 0.3 s round 60 and no pause, 0.2 s, then the first swing of 0.22 s out to 100 + 25.
    Game().Wait(0.05);
    EXPECT_LT(Angle(angle(), Euler(-90, 0, 60)), 3.01f);
    // Together with the 0.05 s above this is 0.72 s, the end of the first swing, where the door is
    // 25 degrees past the 100 at which it settles.
    Game().Wait(0.45 + 0.22);
    EXPECT_LT(Angle(angle(), Euler(-90, 0, 125)), 2.5f);
    Game().Wait(3);
    EXPECT_LT(Angle(angle(), Euler(-90, 0, 100)), 0.2f);
    node->Destroy();
}

TEST_F(RunnerYard, WingsFlapAboutTheirSpanWhileTheBodyStaysStill) {
    // It always flaps, fading in at once: a plank along x that bends in y, and a cube whose up axis would be its span.
    const Json flaps = {{"_glideSeconds", 0},
                        {"_glideRandom", 0},
                        {"_blendSeconds", 0.01},
                        {"_flapSeconds", 100},
                        {"_maxUpdateDistance", 0}};
    for (const std::string model : {"box 0,0,0 10,.2,2 #8f5a33", "box 0,0,0 2,2,2 #8f5a33"}) {
        SCOPED_TRACE(model);
        const Ref<Node> bird =
            Instantiate(Template::FromJson({{"model", Json::array({model})}, {"WingFlapDeformer", flaps}}), {0, 40, 0},
                        NoRotation, yard);
        // Copied before the first frame runs, so it is the shape before any flapping.
        const std::vector<Vector3> rest = bird->Require<MeshRenderer>().GetMesh()->positions;
        float lifted = 0;
        for (int frame = 0; frame < 20; ++frame) {
            Game().Wait(0.05);
            // The mesh is asked for anew in each frame, so the check does not rely on the renderer
            // keeping the same one.
            const auto& now = bird->Require<MeshRenderer>().GetMesh()->positions;
            ASSERT_EQ(now.size(), rest.size());
            for (size_t i = 0; i < now.size(); ++i) {
                EXPECT_FLOAT_EQ(now[i].z, rest[i].z) << "the third axis stays";
                lifted = std::max(lifted, std::abs(now[i].y - rest[i].y));
            }
        }
        EXPECT_GT(lifted, 0.3f);
        bird->Destroy();
    }
    // Nothing to bend: it says so and stops.
    const Ref<Node> bare =
        Instantiate(Template::FromJson({{"name", "Bare"}, {"WingFlapDeformer", Json::object()}}), yard);
    EXPECT_EQ(GameLog().Count("[WingFlap] Bare: не знайдено Mesh Filter — махати нічим."), 1);
    EXPECT_FALSE(bare->Get<Component>()->IsEnabled()) << "its only component stops";
    bare->Destroy();
}

TEST_F(RunnerYard, TheDoorsNeighbourShakesAlongOnlyWhenAskedAndTheDoorKeepsItsTime) {
    for (const bool shakes : {false, true}) {
        SCOPED_TRACE(shakes);
        const Ref<Node> door =
            Instantiate(Template::FromJson({{"DoorBash", {{"_shakeObject", "Sign"}, {"_needToShakeObject", shakes}}},
                                            {"children", {{{"name", "Sign"}, {"position", {2, 0, 0}}}}}}),
                        yard);
        const Ref<Node> sign = door->Find("Sign");
        bool opened = false;
        door->Require<DoorBash>().Open([&] { opened = true; });
        float moved = 0;
        // 30 steps of 0.05 s cover the first 1.5 s of the rattling. The largest distance is kept,
        // because a shaking sign may be back at its place in any single frame.
        for (int frame = 0; frame < 30; ++frame) {
            Game().Wait(0.05);
            moved = std::max(moved, Distance(sign->LocalPosition(), Vector3(2, 0, 0)));
        }
        EXPECT_EQ(moved > 0.01f, shakes);
        // Three rattles of 0.35 s, two pauses of 0.5 s, 0.2 s and the first swing of 0.22 s: 2.47 s.
        Game().Wait(2.37 - 1.5);
        EXPECT_FALSE(opened);
        // The checks stand 0.1 s on either side of 2.47 s, at 2.37 s and 2.57 s, in both rounds:
        // shaking the neighbour must not delay the door.
        Game().Wait(0.2);
        EXPECT_TRUE(opened);
        // Asked directly, the neighbour shakes either way.
        Game().Wait(1);
        door->Require<DoorBash>().ShakeObject();
        Game().Wait(0.1);
        EXPECT_GT(Distance(sign->LocalPosition(), Vector3(2, 0, 0)), 0.01f);
        door->Destroy();
    }
}

TEST_F(RunnerYard, AHitRunnerFallsLimpOnceAndGetsUpWhereItsHipsLie) {
    Node& runner = *yard->Find("Runner");
    auto& ragdoll = runner.Require<PigRagdoll>();
    const Ref<Node> hips = yard->Find("Runner/Hips");
    Game().Wait(0.5);
    EXPECT_FALSE(ragdoll.IsRagdolled());
    EXPECT_TRUE(hips->Require<RigidBody>().IsKinematic());

    ragdoll.Die(Axis::Right);
    EXPECT_TRUE(ragdoll.IsRagdolled());
    EXPECT_FALSE(runner.Require<PigMovement>().IsEnabled());
    EXPECT_TRUE(runner.Require<RigidBody>().IsKinematic());
    Game().Wait(2);
    ragdoll.Die(Axis::Left); // Already limp: neither a new push nor a later recovery.
    // 2.95 s after the first fall, just before the recovery that the next wait steps over at 3.05
    // s. A recovery restarted by the second call would not come until about 5 s.
    Game().Wait(0.95);
    // Taken while the runner is still limp, since getting up puts the hips back to their usual
    // place under it.
    const Vector3 rest = hips->Position();
    // The push to the right carried the hips away while the runner's own node, now kinematic,
    // stayed behind.
    EXPECT_GT(rest.x - runner.Position().x, 1);

    Game().Wait(0.1);
    EXPECT_FALSE(ragdoll.IsRagdolled());
    EXPECT_TRUE(runner.Require<PigMovement>().IsEnabled());
    EXPECT_LT(Distance(WithY(runner.Position(), 0), WithY(rest, 0)), 0.5f);
    EXPECT_NEAR(runner.Position().y, 500, 0.05f); // On the lawn, not at the hips' height.
    EXPECT_EQ(hips->LocalPosition(), Vector3(0, 0.6f, 0));
}

TEST_F(RunnerYard, OtherCodeSteersTheRunnerUntilItsOwnInputTakesOver) {
    auto& pig = yard->Find("Runner")->Require<PigMovement>();
    pig.StartTurning(-0.6f);
    // Read with no frame in between, so the runner's own input has had no chance to overwrite the
    // value.
    EXPECT_FLOAT_EQ(pig.GetRawTargetDirection(), -0.6f);
    pig.StopTurning();
    EXPECT_FLOAT_EQ(pig.GetRawTargetDirection(), 0);
    pig.StartTurning(1);
    // Once frames run, the movement reads its keys again and replaces the direction of 1 set from
    // outside.
    Game().Wait(0.1);
    EXPECT_FLOAT_EQ(pig.GetRawTargetDirection(), 0); // No key is held.
}

TEST_F(RunnerYard, TheRaceGridFindsTheFirstShownSlingshotFrameUnlessOneIsNamed) {
    auto frameMesh = std::make_shared<Mesh>();
    frameMesh->name = "SlingshotGeo";
    // The frames share one mesh and differ only in whether their renderer is enabled, so the
    // search has to go by the mesh's name and that switch.
    const auto frame = [&](const char* name, bool shown) {
        const Ref<Node> node = Node::Create(name, yard);
        node->Add<MeshRenderer>().SetMesh(frameMesh);
        node->Require<MeshRenderer>().SetEnabled(shown);
        return node;
    };
    EXPECT_FALSE(RaceStartGrid::FindFrame(yard, nullptr)); // The yard's meshes have other names.
    // Comes first in the yard but has its renderer off, so the search has to pass over it.
    frame("Hidden", false);
    const Ref<Node> shown = frame("Shown", true);
    frame("Later", true);
    EXPECT_EQ(RaceStartGrid::FindFrame(yard, nullptr), shown);
    const Ref<Node> named = yard->Find("Tin");
    // A named node wins even though shown frames exist and its own mesh is not a slingshot's.
    EXPECT_EQ(RaceStartGrid::FindFrame(yard, named), named);
    EXPECT_EQ(RaceStartGrid::FindFrame(nullptr, named), named);
    EXPECT_FALSE(RaceStartGrid::FindFrame(nullptr, nullptr));
}

TEST(RaceStartGrid, TheCameraJustFitsTheRow) {
    const Bounds slingshot{VectorZero, {2, 2, 1}};
    // The two end slots of the row of four are enough, since the slots between them lie inside
    // their span.
    const std::array row{RaceStartGrid::SlotBox(slingshot, RaceStartGrid::SlotOffset(0, 4, 12)),
                         RaceStartGrid::SlotBox(slingshot, RaceStartGrid::SlotOffset(3, 4, 12))};
    // A 90 degree view reaches 1 up for each unit of distance, and at an aspect of 0.5 only 0.5
    // aside, so the width decides: 21 / 0.5 = 42, plus 2 is 44. The height is 1.5 + 0.4 x 44 =
    // 19.1.
    const auto pose = RaceStartGrid::FitCamera(row, {.CameraPitch = 0, .CameraFov = 90, .CameraZoom = 1}, 0.5f);
    // The outer corners are 21 aside, so 42 away; they stand 2 before the centre.
    EXPECT_LT(Distance(pose.position, {0, 1.5f + 0.4f * 44, -44}), 0.01f);
}

} // namespace
} // namespace Vostrelin
