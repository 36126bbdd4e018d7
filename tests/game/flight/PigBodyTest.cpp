/*
 * Checks the pig's body: what it wears, how parts tear off and return, how it goes limp and stands
 * up, and how wings, sleds and water act on it. Most tests share a dressed bot above flat ground;
 * they change its config or effects, have CheckParts apply them, and step the engine by frames or
 * seconds, since much of the work is done over time. SpawnPlayer swaps the bot for a player's pig
 * where limpness or craters matter. Smaller fixtures spawn single components from JSON, without a
 * whole pig.
 */
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/render/effects/TrailRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgradeCategory.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/economy/upgrades/UpgradeEffectType.h"
#include "game/flight/PigController.h"
#include "game/flight/body/CrashBreakup.h"
#include "game/flight/body/CrashInertia.h"
#include "game/flight/body/PigAnimator.h"
#include "game/flight/body/PigPartsHolder.h"
#include "game/flight/body/effects/PigParticlesBoost.h"
#include "game/flight/body/effects/PigRubyPlusOneAnimation.h"
#include "game/flight/body/outfit/HelmetsReferences.h"
#include "game/flight/body/wings/FlapsRotation.h"
#include "game/flight/body/wings/ManyRigidbodiesPigHitPart.h"
#include "game/flight/body/wings/PigWing.h"
#include "game/flight/body/wings/WingVariantSkinOffset.h"
#include "game/flight/body/wings/WingsReferences.h"
#include "game/flight/pig/PigDestroyableDetection.h"
#include "game/flight/sled/SledRiderLift.h"
#include "game/hazards/craters/TerrainCrater.h"
#include "game/levels/WaterGroundObstacle.h"
#include "game/swag/skins/SkinConfig.h"
#include "game/swag/skins/SkinReferences.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Near.h"

namespace Vostrelin {
namespace {

using Effect = UpgradeEffectType;

/// A dressed pig with every part, above flat ground.
class PigBodyTest : public EngineTest {
protected:
    PigBodyTest() {
        // Whether pigs break up is a global switch, and one test leaves it off, so it is set again
        // for each test. By now the members below have already made the ground, the config and the
        // pig.
        CrashBreakup::Set(true);
        config->wingVisualLevel = 2;
        pig->ConfigureAsRaceBot(config, {Effect::WingLeft, Effect::WingRight, Effect::Tail, Effect::Propeller,
                                         Effect::Flaps, Effect::SideWings, Effect::Hat, Effect::Shoe});
        Wear(*pig, "config/skins/pig");
    }

    static void Wear(PigController& wearer, std::string_view skinPath) {
        const auto skin = Content::Load<SkinConfig>(skinPath);
        // The skin comes first because it carries the mounts that wings, helmet and shoes hang on.
        // CheckParts comes last, once there are parts for it to show or hide.
        wearer.ApplySkin(*Instantiate<SkinReferences>(skin->skinPrefab), *skin);
        wearer.SpawnLevelWings(Template("actors/wings/farm"));
        wearer.SpawnHelmet(Template("actors/helmets/classic"));
        wearer.SpawnShoes(Template("actors/shoes/classic"));
        wearer.CheckParts(true);
    }

    /// The player's pig, which unlike a bot goes limp and makes craters.
    PigController& SpawnPlayer(Vector3 position) {
        // The old pig goes at once, so that two pigs do not share the scene. References into it
        // taken before this call are empty or dangling afterwards, so tests look parts up again.
        pig->GetNode().DestroyImmediate();
        pig = Instantiate(Template("actors/pig"), position, NoRotation)->Require<PigController>();
        pig->OnRuntimeConfigUpdated(config);
        Wear(*pig, "config/skins/pig");
        return *pig;
    }

    // Looked up through the current skin on each call, so it stays right after the pig is dressed
    // anew.
    PigPartsHolder& Parts() const { return *pig->SkinRefs()->PigPartsHolder(); }
    Ref<Node> Find(std::string_view name) const { return pig->GetNode().FindDescendant(name); }
    // The search covers just what hangs below the pig. A part that was torn off is therefore not
    // found, even while it still lies in the scene.
    bool Shows(std::string_view name) const { return Find(name) && Find(name)->IsActive(); }

    /// Every node of the wing rig, in order, with its scale.
    std::string DescribeRig() const {
        std::string text;
        // Scales are rounded to two decimals, so a tiny remainder of the parts' growing animation
        // does not make two equal rigs differ.
        pig->CurrentWings()->GetNode().Walk(
            [&](Node& node) { text += fmt::format("{} {:.2f}\n", node.Path(), node.LocalScale().x); });
        return text;
    }

    // The box is 10 high and centred at -5, so the ground's surface is at y = 0.
    Ref<Node> ground = Spawn(
        R"({"tag": "Ground", "layer": "Ground", "position": [0, -5, 0], "BoxCollider": {"size": [900, 10, 900]}})");
    std::shared_ptr<PigFlightRuntimeConfig> config = std::make_shared<PigFlightRuntimeConfig>();
    Ref<PigController> pig = Instantiate(Template("actors/pig"), {0, 40, 0}, NoRotation)->Require<PigController>();
};

TEST_F(PigBodyTest, TheLookFollowsEffectsAndLevelsUnlessAVariantIsForced) {
    EXPECT_TRUE(Shows("LeftLook2") && Shows("Tail") && Shows("pot") && Shows("socks"));
    EXPECT_FALSE(Shows("LeftLook1") || Shows("LeftBreaker"));

    // The pig holds this same config object, so the new levels need no more than CheckParts to
    // take effect. Levels of 70 and -3 still have to show a helmet and shoes, and the forced wing
    // variant 3 wins over level 4.
    config->wingVisualLevel = 4;
    config->helmetVisualLevel = 70;
    config->shoeVisualLevel = -3;
    pig->ApplyWingVariant(3);
    pig->CheckParts(false);
    EXPECT_TRUE(Shows("RightLook3") && Shows("socks"));
    EXPECT_TRUE(Find("hat")->FindDescendant("golden")->IsActive());
    EXPECT_FALSE(Shows("RightLook4") || Shows("pot"));

    // A new rig drops the forced variant, so level 4 shows through. The frame lets the old skin
    // go, which the count of one skin then confirms.
    Wear(*pig, "config/skins/goat");
    runtime.RunFrame();
    EXPECT_TRUE(Shows("RightLook4"));
    EXPECT_EQ(pig->GetNode().GetAllInChildren<SkinReferences>(Search::IncludeInactive).size(), 1u);
}

TEST_F(PigBodyTest, OnlyAWinglessPigKeepsItsSled) {
    // With wings on, CheckParts removes the sled, and the node is gone after a frame. Without
    // effects the pig has no wings, so the same calls keep the sled and seat the pig on it.
    pig->SpawnSled(Template("actors/sleds/trough"));
    pig->CheckParts(true);
    runtime.RunFrame();
    EXPECT_FALSE(Find("trough"));

    pig->ConfigureAsRaceBot(config, {});
    pig->SpawnSled(Template("actors/sleds/trough"));
    pig->CheckParts(true);
    runtime.RunFor(0.5);
    EXPECT_TRUE(Shows("trough"));
    EXPECT_FALSE(Shows("leftWing"));
    EXPECT_TRUE(pig->SkinRefs()->Animator()->IsInState("SitHold"));
}

TEST_F(PigBodyTest, TheRiderSitsOnTopOfTheSledOnlyWhereItRisesAboveTheSeat) {
    // A winged pig would lose the sled, so the wings go first. The model's place before any sled
    // is kept as the base for the lift.
    pig->ConfigureAsRaceBot(config, {});
    pig->CheckParts(false);
    const Ref<Node> model = pig->SkinRefs()->GetNode();
    const float mount = pig->SkinRefs()->SledRoot()->Position().y - pig->GetNode().Position().y;
    const Vector3 seated = model->LocalPosition();
    // The sled's top over the pig's root, and how far that lifts the rider above a seat 0.35 below it.
    for (const auto [top, lift] : {std::pair(0.2f, 0.0f), std::pair(0.5f, 0.15f)}) {
        SCOPED_TRACE(top);
        // The seat is a box 0.2 high, so its centre lies 0.1 below its top, and taking off the
        // mount's height turns a height over the pig's root into one over the mount. The lift is
        // the top less 0.35 and not below zero: 0.5 gives 0.15, and 0.2 gives 0.
        pig->SpawnSled(Template::FromJson({{"SledReferences", Json::object()},
                                           {"SledRiderLift", {{"_sink", 0.35}}},
                                           {"children",
                                            {{{"name", "Seat"},
                                              {"position", {0, top - 0.1f - mount, 0}},
                                              {"model", Json::array({"box 0,0,0 1,.2,1 #ffffff"})}}}}}));
        runtime.RunFrame();
        EXPECT_NEAR(model->LocalPosition().y - seated.y, lift, 1e-4f);
        pig->GetNode().GetInChildren<SledRiderLift>()->SetEnabled(false);
        EXPECT_EQ(model->LocalPosition(), seated) << "taking the sled away lowers the rider by exactly its lift";
        // The sled is cleared and a frame run, so that the next one is measured alone.
        pig->ClearSled();
        runtime.RunFrame();
    }
}

TEST_F(PigBodyTest, AClippedWingTearsOffAndComesBackOnReset) {
    constexpr double PartsPopUp = 1; // as they appear
    runtime.RunFor(PartsPopUp);
    // Taken after the parts have finished growing, because the rig after the reset is compared
    // with this text, scales included.
    const std::string whole = DescribeRig();
    const Ref<Node> wingPart = Find("RightPart");
    // The box spans x from 1.6 to 5.6 and z from 16 to 24, so a pig flying along x = 0 passes it
    // with its body and catches just the right wing. At a speed of 80 it gets there in about 0.2
    // seconds.
    Spawn(
        R"({"tag": "Obstacle", "layer": "Obstacle", "position": [3.6, 40, 20], "BoxCollider": {"size": [4, 40, 8]}})");
    pig->ResumeBotFlight({0, 40, 0}, NoRotation, {0, 0, 80}, 5);

    ASSERT_TRUE(runtime.RunUntil([&] { return pig->LostWingInFlight(); }, 1));
    EXPECT_EQ(pig->WingCount(), 1);
    // The part now stands in the scene on its own, and the right side wing and propeller went
    // along with it. HasPropeller stays true because the left one is still there.
    EXPECT_FALSE(wingPart->Parent());
    EXPECT_FALSE(Find("RightSideWing") || Find("RightPropeller"));
    EXPECT_TRUE(Shows("LeftSideWing") && Shows("LeftPropeller") && Shows("Tail"));
    EXPECT_TRUE(pig->HasPropeller());
    runtime.RunFor(0.5);
    EXPECT_GT(pig->GetNode().Position().z, 30) << "the pig flies on";

    // Copied before the reset, which empties the rig's own list. Afterwards three of these
    // references have to be empty, while the wing part itself is hung back at its old place.
    const auto debris = pig->CurrentWings()->TornOffBodies();
    pig->ResetPigAfterFly();
    runtime.RunFor(PartsPopUp);
    EXPECT_TRUE(pig->HasBothWings());
    EXPECT_EQ(DescribeRig(), whole);
    EXPECT_TRUE(Near(wingPart->LocalPosition(), VectorZero));
    EXPECT_EQ(std::ranges::count(debris, Ref<RigidBody>()), 3);
}

TEST_F(PigBodyTest, AWingHitTwiceBreaksOnceAndItsPartHangsBackAsItWas) {
    // The holder is turned and scaled unevenly, so a part that leaves it and comes back could pick
    // up a wrong scale. The reset must restore exactly the 0.5 the part had locally.
    const Ref<Node> holder = Spawn(R"({"position": [0, 20, 0], "scale": [1, 1.5, 1], "rotation": [0, 0, 30]})");
    PigWing& wing = Spawn(R"({"PigWing": {"_hitPart": "Part"}, "children": [{"name": "Part", "scale": [0.5, 0.5, 0.5],
        "SimpleRigidbodyPigHitPart": {"_rigidbody": "."}, "RigidBody": {"kinematic": true},
        "BoxCollider": {"size": [1, 1, 1]}}]})",
                          holder)
                        ->Require<PigWing>();
    Node& part = wing.HitPart().GetNode();
    wing.ArmHitPart();
    wing.HitWing({0, 0, 10});
    ASSERT_TRUE(wing.IsDetached());
    EXPECT_FALSE(part.Parent());
    runtime.RunFor(0.2);
    const Vector3 flying = part.Position();
    // Taken as a speed, 50 would raise the part by 2.5 in these 0.05 seconds, well over the limit
    // of 1. Staying below it shows that a detached wing ignores the hit.
    wing.HitWing({0, 50, 0});
    runtime.RunFor(0.05);
    EXPECT_LT(part.Position().y - flying.y, 1) << "a second hit gives no new kick";

    wing.ResetWing();
    EXPECT_FALSE(wing.IsDetached());
    EXPECT_EQ(part.Parent(), &wing.GetNode());
    EXPECT_TRUE(Near(part.LocalPosition(), VectorZero));
    EXPECT_TRUE(Near(part.LocalScale(), Vector3{0.5f}));
}

TEST_F(PigBodyTest, AShatteringPartSkipsAnEmptyFragmentAndPutsTheOthersBack) {
    // The list holds a null between the two fragments, so a loop that stopped at it or read
    // through it would leave B untouched or crash.
    auto& part = Spawn(R"({"position": [0, 20, 0], "ManyRigidbodiesPigHitPart": {"_mainRigidbody": "Whole",
        "_rigidbodiesParent": "Bits", "_rigidbodies": ["Bits/A", null, "Bits/B"]}, "children": [
        {"name": "Whole", "RigidBody": {"kinematic": true}},
        {"name": "Bits", "active": false, "children": [
            {"name": "A", "position": [-0.5, 0, 0], "RigidBody": {"kinematic": true}, "BoxCollider": {"size": [1, 1, 1]}},
            {"name": "B", "position": [0.5, 0, 0], "RigidBody": {"kinematic": true}, "BoxCollider": {"size": [1, 1, 1]}}]}]})")
                     ->Require<ManyRigidbodiesPigHitPart>();
    runtime.RunFor(0.05);
    const Ref<Node> whole = part.GetNode().FindDescendant("Whole"), bits = part.GetNode().FindDescendant("Bits"),
                    a = part.GetNode().FindDescendant("A");
    // The hit swaps the whole piece for its fragments and frees their bodies to fly.
    part.Hit({0, 0, 10});
    EXPECT_FALSE(whole->IsActive());
    EXPECT_TRUE(bits->IsActive());
    EXPECT_FALSE(a->Require<RigidBody>().IsKinematic());
    runtime.RunFor(0.3);
    EXPECT_GT(a->LocalPosition().z, 1);

    // The reset undoes the swap, makes the bodies kinematic again and moves the fragments back to
    // where they started, ready for another hit.
    part.ResetPart();
    EXPECT_TRUE(whole->IsActive());
    EXPECT_FALSE(bits->IsActiveSelf());
    EXPECT_TRUE(a->Require<RigidBody>().IsKinematic());
    EXPECT_TRUE(Near(a->LocalPosition(), Vector3{-0.5f, 0, 0}));
}

TEST_F(PigBodyTest, APieceGoneFromTheRigIsPassedOverWhenAWingTearsOff) {
    runtime.RunFor(1);
    WingsReferences& rig = *pig->CurrentWings();
    ASSERT_TRUE(Shows("RightPropeller"));
    // The rig still lists this flap after its node is destroyed. Tearing off the right wing has to
    // step over the dead entry and go on to the propeller.
    rig.Flaps().back()->GetNode().DestroyImmediate();
    rig.DetachWingParts(*rig.PigWingRight(), {0, 0, 10});
    EXPECT_FALSE(Find("RightPropeller")) << "torn off";
    EXPECT_TRUE(Shows("LeftPropeller"));
}

TEST_F(PigBodyTest, WreckageGoesWithItsRig) {
    // Kept before the break-up, since these parts then leave the pig's tree and Find could no
    // longer reach them.
    const Ref<Node> wingPart = Find("LeftPart"), tail = Find("Tail");
    Parts().BreakApart({0, 0, 10});
    runtime.RunFor(0.2);
    EXPECT_GT(Distance(tail->Position(), pig->GetNode().Position()), 0.5f);
    // The wreckage hangs on nothing, so no parent would take it away. Putting on another rig has
    // to destroy it, which empties both references.
    pig->SpawnLevelWings(Template("actors/wings/island"));
    runtime.RunFor(0.1);
    EXPECT_FALSE(wingPart || tail);
}

TEST_F(PigBodyTest, APigHopsIntoTheHolderAndBackOrSnapsThereWithNoTime) {
    const Ref<Node> holder = Spawn(R"({"position": [10, 40, 0]})");
    pig->OnSlingshot(*holder, {}, 0.7f);
    // The pig is already a child of the holder, so its local position runs from (-10, 0, 0) to
    // zero. After 0.35 of 0.7 seconds it is halfway along, raised by about 3.
    runtime.RunFor(0.35f);
    EXPECT_TRUE(Near(pig->GetNode().LocalPosition(), {-5, 3, 0}, 0.3f)) << "halfway, at the top of its hop";
    runtime.RunFor(0.4f);
    EXPECT_TRUE(Near(pig->GetNode().Position(), {10, 40, 0}));

    pig->ReturnToLobbyPosition();
    runtime.RunFor(0.75f);
    EXPECT_TRUE(Near(pig->GetNode().Position(), {0, 40, 0}));
    EXPECT_FALSE(pig->GetNode().Parent());
    // A time of zero places the pig within the call itself, so no frame is run before the checks.
    // The 90 degree turn brings its nose to the holder's right.
    pig->OnSlingshot(*holder, Euler(0, 90, 0), 0);
    EXPECT_TRUE(Near(pig->GetNode().Position(), {10, 40, 0}));
    EXPECT_TRUE(Near(pig->GetNode().LocalRotation() * Axis::Forward, Axis::Right));
}

TEST_F(PigBodyTest, TheRagdollFallsRestsAndBlendsBack) {
    // Dropped tilted from a small height, with tripled gravity to shorten the fall.
    SpawnPlayer({0, 4, 0}).GetNode().SetEulerAngles({20, 0, 70});
    const Vector3 hipsAtRest = Find("hips")->LocalPosition();
    Parts().SetFallGravityScale(3);
    pig->ActivateRagdoll();
    ASSERT_EQ(Parts().RagdollBodies().size(), 11u);
    // The bodies turn kinematic once the ragdoll has come to rest, so this is the sign that it
    // lies still.
    ASSERT_TRUE(runtime.RunUntil([&] { return Parts().RagdollBodies()[0]->IsKinematic(); }, 5));
    const Vector3 lying = Find("head")->Position();
    EXPECT_NEAR(lying.y, 0.5f, 0.35f);
    EXPECT_LT(Distance(lying, Find("hips")->Position()), 0.9f);

    pig->RagdollThenStandUp();
    Vector3 head = lying;
    for (int frame = 0; frame < 150; ++frame) {
        runtime.RunFrame();
        // The exchange hands back the head's place in the last frame and stores the present one.
        // No step may reach 0.25, so a snap from the lying pose to the animated one fails at the
        // frame where it happens.
        ASSERT_LT(Distance(std::exchange(head, Find("head")->Position()), Find("head")->Position()), 0.25f) << frame;
    }
    EXPECT_TRUE(pig->HasStoodUp());
    EXPECT_NEAR(head.y, 0.8f, 0.1f);
    EXPECT_TRUE(Near(Find("hips")->LocalPosition(), hipsAtRest, 0.1f));
}

TEST_F(PigBodyTest, ARagdollMissingItsSpineGoesLimpRestsAndBlendsBackOnTheBonesLeft) {
    SpawnPlayer({0, 4, 0});
    // Removed before the pig goes limp, so the ragdoll's list still names a bone that no longer
    // exists. The hips then have to serve as its root.
    Find("spine")->DestroyImmediate();
    Parts().SetFallGravityScale(3);
    Parts().RestBodyOn({0, 0, 0}, Axis::Up);
    pig->ActivateRagdoll();
    EXPECT_EQ(Parts().RagdollRoot(), Find("hips"));
    ASSERT_TRUE(runtime.RunUntil([&] { return Parts().RagdollBodies()[0]->IsKinematic(); }, 5));
    EXPECT_EQ(Parts().RagdollBodies()[0]->Velocity(), VectorZero);
    // The pose is captured while the bones still lie there. Once the ragdoll is switched off the
    // animation moves them, so a later capture would have nothing to blend from.
    Parts().CaptureBodyPose();
    Parts().ToggleRagdoll(pig->Body(), false);
    Parts().BlendIntoAnimation(0.25f);
    // Slightly longer than the blend of 0.25, after which the ragdoll has to count as over.
    runtime.RunFor(0.3);
    EXPECT_FALSE(Parts().IsRagdollActive());
}

TEST_F(PigBodyTest, AFallenPigStandsOnTheGroundUnderALooseCrateLeaningNoMoreThanItMay) {
    // A 50 degree slope through (100, 20, 0), high over the flat ground, and a loose crate on it under the pig.
    const Quaternion tilt = Euler(0, 0, 50);
    // The box is 10 thick, so its centre is put 5 below the point along the tilted up axis, which
    // makes the top face pass through that point.
    Spawn(fmt::format(R"({{"tag": "Ground", "layer": "Ground", "position": [{}, {}, 0], "rotation": [0, 0, 50],
        "BoxCollider": {{"size": [60, 10, 60]}}}})",
                      100 - (tilt * Axis::Up).x * 5, 20 - (tilt * Axis::Up).y * 5));
    SpawnPlayer({100, 20.6f, 0});
    pig->ActivateRagdoll();
    // Spawned without gravity so that it stays just above the slope, where a search downwards from
    // the pig meets it before the ground.
    Spawn(R"({"layer": "Default", "position": [100, 20.15, 0], "RigidBody": {"gravity": false},
        "BoxCollider": {"size": 0.2}})");

    pig->RagdollThenStandUp();
    runtime.RunFor(0.5);
    ASSERT_TRUE(pig->HasStoodUp());
    // The slope leans by 50 degrees, but the pig may lean by no more than 35 from upright.
    EXPECT_NEAR(Angle(pig->GetNode().Up(), Axis::Up), 35, 0.5f);
    // The height of the slope right under the pig, wherever it slid to. The limit above it is low
    // enough to tell standing on the ground from standing on the crate.
    const float slopeY = 20 + (pig->GetNode().Position().x - 100) * std::tan(50 * DegToRad);
    EXPECT_LT(pig->GetNode().Position().y, slopeY + 0.45f);
}

TEST_F(PigBodyTest, AStandingPigTurnsToACameraWellAsideAndNotToOneNearlyAhead) {
    const Ref<Node> camera = Spawn(R"({"tag": "MainCamera", "Camera": {}})");
    for (const float aside : {10.0f, 90.0f}) {
        SCOPED_TRACE(aside);
        SpawnPlayer({0, 0.5f, 0}).ActivateRagdoll();
        pig->RagdollThenStandUp();
        ASSERT_TRUE(runtime.RunUntil([&] { return pig->HasStoodUp(); }, 3));
        const Vector3 forward = pig->GetNode().Forward();
        // The camera is placed by an angle from the pig's own nose, because the way it faces after
        // standing up is not known beforehand.
        camera->SetPosition(pig->GetNode().Position() + AngleAxis(aside, Axis::Up) * forward * 30.0f);

        // The turn starts a second after the pig has stood up, so 0.25 seconds of it have passed:
        // 0.25 * 180 = 45 degrees. Half a second later the whole 90 are done. A camera 10 degrees
        // aside causes no turn.
        runtime.RunFor(1.25f);
        const bool turned = aside > 15;
        EXPECT_NEAR(Angle(pig->GetNode().Forward(), forward), turned ? 45 : 0, 6)
            << "180 degrees a second, a second on";
        runtime.RunFor(0.5f);
        EXPECT_NEAR(Angle(pig->GetNode().Forward(), forward), turned ? aside : 0, 1.5f);
    }
}

TEST_F(PigBodyTest, ARagdollIsPushedOutOfTheGroundAndARollEndsTidily) {
    SpawnPlayer({0, -0.2f, 0});
    const Ref<Node> sphere = Find("RollSphere");
    // With the animator off, nothing but the ragdoll moves the bones, so their places show what
    // the roll did.
    pig->SkinRefs()->Animator()->SetEnabled(false);
    const Task<> roll = Parts().RollRagdollAsync(pig->Body(), {});
    // Checked before any frame has run: the pig began 0.2 below the surface, and starting the roll
    // must itself have lifted the bones out.
    EXPECT_GT(Find("leftFrontShin")->Position().y, 0.15f);
    Await(roll);
    EXPECT_GT(Parts().RagdollRoot()->Position().z, 2);
    // The same sphere is put back under the pig and switched off, so a later roll can use it
    // again.
    EXPECT_TRUE(Find("RollSphere") == sphere && !sphere->IsActive());

    // Called off half-way, the roll leaves the sphere tied to the body where it is.
    CancellationSource cancel;
    const Task<> stopped = Parts().RollRagdollAsync(pig->Body(), cancel.Token());
    runtime.RunFor(0.2);
    cancel.Cancel();
    runtime.RunFrame();
    EXPECT_TRUE(stopped.IsDone());
    EXPECT_TRUE(sphere->IsActive() && !sphere->Parent());
    EXPECT_TRUE(Find("spine")->Get<Joint>());
}

TEST_F(PigBodyTest, ANoseDiveCracksTheGroundAndSticksWhileABellyLandingGoesLimp) {
    Collision touch;
    // One contact is enough to count as a touch, and the rest of the collision stays at its
    // defaults.
    touch.contactCount = 1;
    for (const auto& [pitch, speed, scale, sticks] :
         {std::tuple{50.0f, 30.0f, 1.375f, true}, std::tuple{0.0f, 200.0f, 1.9f, false}}) {
        // The pitch doubles as the x position, which puts the second landing 50 units away from
        // the first one's crack.
        Node& node = SpawnPlayer({pitch, 0.7f, 0}).GetNode();
        node.SetEulerAngles({pitch, 0, 0});
        node.Require<TerrainCrater>().CreatePigCrater(*pig, node.Forward() * speed, touch, speed);
        runtime.RunFor(0.15);

        EXPECT_EQ(Parts().IsRagdollActive(), !sticks);
        // The pig that sticks is turned until its nose points straight down, from its 50 degrees
        // on landing.
        EXPECT_EQ(Approximately(node.Forward().y, -1.0f), sticks);
        // The crack is the newest root in the scene, so it is read right after the landing, before
        // anything else is spawned. Its depth along z is left out of the check.
        const Ref<Node> crack = GetSystem<Scene>().Roots().back().get();
        EXPECT_NEAR(crack->LocalScale().x, scale, 1e-4f);
        EXPECT_TRUE(Near(WithZ(crack->Position(), 0), {pitch, 0.15f, 0}));
    }
}

TEST_F(PigBodyTest, WindTrailsKeepTheirLengthAcrossAShortGap) {
    SkinReferences& skin = *pig->SkinRefs();
    // A reference, so the checks below read the trail's present length and not a copy.
    const float& length = Find("WindLeft")->Require<TrailRenderer>().time;
    skin.EnableWindTrails();
    runtime.RunFor(0.4);
    skin.DisableWindTrails();
    runtime.RunFor(0.4);
    // Switched on again while the trail may still be shrinking. It must grow back to its full 0.1,
    // not take what was left at that moment for its full length.
    skin.EnableWindTrails();
    runtime.RunFor(1.5);
    EXPECT_FLOAT_EQ(length, 0.1f);
    skin.DisableWindTrails();
    runtime.RunFor(1.5);
    EXPECT_FLOAT_EQ(length, 0);

    // A trail gone with its part is passed over.
    Find("WindLeft")->DestroyImmediate();
    // The skin still lists the trail destroyed above. The test passes if these calls and the
    // frames after them get by without it.
    skin.EnableWindTrails();
    skin.DisableWindTrails();
    skin.ResetWindTrails();
    runtime.RunFor(0.1);
}

TEST_F(PigBodyTest, TheOverlayLiftsWhatIsDrawnOnceAndPutsEveryLayerBack) {
    const auto snapshot = [&] {
        std::string text;
        pig->GetNode().Walk([&](Node& node) {
            const auto* trail = node.Get<TrailRenderer>();
            text += fmt::format("{} {} {}\n", node.Path(), Layers::Name(node.Layer()), trail && trail->emitting);
        });
        return text;
    };
    // One trail is set to emit, so that the final comparison also shows whether emitting was
    // restored and not merely left off.
    Find("WindLeft")->Require<TrailRenderer>().emitting = true;
    const std::string before = snapshot();
    pig->SetOverlayRenderLayer(true);
    // The second call must not store the overlay layer as the original one, or lowering the pig
    // would leave it there.
    pig->SetOverlayRenderLayer(true);
    int raised = 0;
    pig->GetNode().Walk([&](Node& node) {
        // Trails are silenced and stay on their own layer, while the other renderers are raised.
        // The count makes sure that the walk really met some of those.
        if (const auto* trail = node.Get<TrailRenderer>()) {
            EXPECT_FALSE(trail->emitting) << node.Path();
            EXPECT_NE(Layers::Name(node.Layer()), "PigOverlay") << node.Path();
        } else if (node.Get<Renderer>()) {
            EXPECT_EQ(Layers::Name(node.Layer()), "PigOverlay") << node.Path();
            ++raised;
        }
    });
    EXPECT_GT(raised, 3);
    pig->SetOverlayRenderLayer(false);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(PigBodyTest, WingsWithoutTheirMountAreNotWornAndTheMissingMountIsNamed) {
    // The mount is found by the type of the wings now worn, so destroying it hits just the one
    // that the next farm wings will ask for.
    const Ref<Node> mount = pig->SkinRefs()->GetWingPositionByTag(pig->CurrentWings()->WingType());
    ASSERT_TRUE(mount);
    mount->DestroyImmediate();
    pig->SpawnLevelWings(Template("actors/wings/farm"));
    EXPECT_FALSE(pig->CurrentWings());
    EXPECT_TRUE(log.Has("The skin has no mount for"));
}

TEST_F(PigBodyTest, PoseOverridesHoldWhileAnyIsShown) {
    const auto rig =
        Spawn(R"({"WingsReferences": {"_animationOverrides": [{"triggerType": "Idle", "overrideTrigger": "Sit"}]},
        "children": [{"WingVariantPoseOverride": {}}, {"WingVariantPoseOverride": {"_useOwnOverrides": true,
                      "_ownOverrides": [{"triggerType": "Idle", "overrideTrigger": "Lie"}]}}]})");
    // Both children are shown at first, and the one with its own list wins. With it hidden, the
    // plain child brings in the rig's list; with both hidden even that list has no effect,
    // although the rig itself is still active.
    const auto idle = [&] {
        return rig->Require<WingsReferences>().GetAnimationOverride(PigAnimationTriggerType::Idle);
    };
    EXPECT_EQ(idle(), "Lie");
    rig->Child(1)->SetActive(false);
    EXPECT_EQ(idle(), "Sit");
    rig->Child(0)->SetActive(false);
    EXPECT_EQ(idle(), "");
}

TEST_F(PigBodyTest, AVariantWhoseLookIsGoneIsPassedOverAndTheOthersStillChange) {
    const auto helmet = Spawn(R"({"HelmetsReferences": {"_useVariants": true,
        "_variants": [{"index": 0, "model": "Plain"}, {"index": 1, "model": "Gone"}, {"index": 2, "model": "Golden"}]},
        "children": [{"name": "Plain"}, {"name": "Gone"}, {"name": "Golden"}]})");
    // The remaining children move up, so from here on child 1 is "Golden". Choosing the lost
    // variant hides both of the others, and neither takes its place.
    helmet->Child(1)->DestroyImmediate();
    helmet->Require<HelmetsReferences>().SetVariant(1);
    EXPECT_FALSE(helmet->Child(0)->IsActive() || helmet->Child(1)->IsActive());

    const auto rig = Spawn(R"({"WingsReferences": {"_useDifferentPropellersUpgrade": true,
        "_propellerVariants": [{"index": 1, "propeller": "Gone"}, {"index": 2, "propeller": "Fast"}]},
        "children": [{"name": "Gone"}, {"name": "Fast"}]})");
    // After this child 0 is "Fast", which has to be hidden although the chosen propeller no longer
    // exists.
    rig->Child(0)->DestroyImmediate();
    rig->Require<WingsReferences>().SetPropellerVariant(1);
    EXPECT_FALSE(rig->Child(0)->IsActive());
}

TEST_F(PigBodyTest, BulkyWingsLiftALyingPigUntilTheyClearTheFloor) {
    runtime.RunFrame();
    ASSERT_TRUE(pig->IsIdle());
    Node& rig = pig->CurrentWings()->GetNode();
    const Animator& animator = *pig->GetNode().GetInChildren<Animator>();
    // Lies in whatever state it idles in, with wings reaching below the pig; a renderer without a mesh far below
    // counts for nothing.
    const Ref<Node> variant = Spawn(fmt::format(R"({{"active": false,
        "WingVariantPoseOverride": {{"_lyingClipKeyword": "{}"}},
        "children": [{{"name": "Bulk", "model": ["block 0,0,0 1,1,1 #ffffff"]}}, {{"MeshRenderer": {{}}}}]}})",
                                                animator.CurrentState().name));
    // The variant is still inactive here, so it can be placed without the lift starting. Its
    // keyword is the name of the pig's current state, which makes that state count as lying.
    variant->SetParent(rig, Keep::LocalPose);
    const Node& body = pig->GetNode();
    Node& bulk = *variant->Child(0);
    // Heights are taken from the pig's root and divided by the rig's scale, with the sign dropped
    // in case the rig is mirrored.
    const auto height = [&](float y) { return (y - body.Position().y) / std::abs(rig.WorldScale().y); };
    const auto bottom = [&] { return height(bulk.GetInChildren<MeshRenderer>()->WorldBounds().Min().y); };
    // Moves the block down from wherever the rig put it, until it reaches about 0.3 below the
    // pig's root.
    bulk.SetPosition(bulk.Position() - Axis::Up * (bottom() + 0.3f));
    variant->Child(1)->SetPosition(body.Position() - Axis::Up * 5.0f);
    const float rest = height(animator.GetNode().Position().y);
    variant->SetActive(true);

    // After a few frames the model has risen, but the block is still below the floor, so the lift
    // is eased in. Half a second later it has settled 0.02 above.
    runtime.RunFor(0.05);
    EXPECT_GT(height(animator.GetNode().Position().y) - rest, 0);
    EXPECT_LT(bottom(), 0);
    runtime.RunFor(0.5);
    EXPECT_NEAR(bottom(), 0.02f, 0.005f);

    // Hiding the variant lowers the model again within the call, with no frame between.
    variant->SetActive(false);
    EXPECT_NEAR(height(animator.GetNode().Position().y), rest, 0.01f);
}

TEST_F(PigBodyTest, GrowthNeverCompounds) {
    const auto skin = Spawn(R"({"skin": "goat", "SkinReferences": {"_growBoneSteps": [
        {"bones": ["hat"], "gain": 0.1}, {}, {"shape": "horns", "bones": ["hat"], "gain": 0.3}]}})");
    auto& rig = skin->Require<SkinReferences>();
    for (const auto& [level, legs, scale] :
         {std::tuple{1, 50.0f, 1.1f}, std::tuple{3, 100.0f, 1.3f}, std::tuple{0, 0.0f, 1.0f}}) {
        // Scales are worked out from the hat's original size: level 3 gives 1 + 0.3, not the 1.1 *
        // 1.3 = 1.43 of stacked gains. Going back to level 0 returns exactly to 1.
        rig.ApplyUpgradeLevel(level);
        EXPECT_FLOAT_EQ(rig.BodyRenderer()->BlendShapeWeight(0), legs);
        EXPECT_FLOAT_EQ(rig.Hat()->LocalScale().x, scale);
    }
    // The second step names no shape and falls back to the legs, the third names the horns, and
    // level 5 has no step at all.
    EXPECT_EQ(rig.GetUpgradedShape(2), "legs");
    EXPECT_EQ(rig.GetUpgradedShape(3), "horns");
    EXPECT_FALSE(rig.GetUpgradedShape(5));
}

TEST_F(PigBodyTest, ARigWithoutABodyStillGrowsAndAnEmptyTagAsksForTheDefaultMount) {
    const auto skin = Spawn(R"({"skin": "goat", "SkinReferences": {
        "_growBoneSteps": [{"bones": ["hat"], "gain": 0.5}],
        "_wingPositions": [{"tag": "", "transform": "head"}], "_helmetPositions": [{"tag": "", "transform": "head"}],
        "_shoePositions": [{"tag": "Default", "positions": ["wings"]}, {"tag": "", "positions": ["head"]}]}})");
    auto& rig = skin->Require<SkinReferences>();
    // Growing normally also sets blend shapes on this renderer. Without it, the bones must still
    // grow.
    rig.BodyRenderer()->DestroyImmediate();
    const float base = rig.Hat()->LocalScale().x;
    rig.ApplyUpgradeLevel(1);
    rig.UpdateSwagHolderBlends();
    runtime.RunFrame();
    EXPECT_FLOAT_EQ(rig.Hat()->LocalScale().x, base * 1.5f);
    // An entry whose tag is empty is not a match for an empty request. Wings and helmet go to the
    // skin's own roots instead of the head, and shoes take the entry tagged "Default", which here
    // points at the wings.
    EXPECT_EQ(rig.GetWingPositionByTag("").Get(), rig.WingsRoot().Get());
    EXPECT_EQ(rig.GetHelmetPositionByTag("").Get(), rig.Hat().Get());
    EXPECT_EQ(rig.GetShoePositionsByTag("").front().Get(), rig.WingsRoot().Get());
    EXPECT_EQ(rig.GetWingPositionByTag("Default").Get(), rig.WingsRoot().Get()) << "no entry carries it";
    EXPECT_TRUE(rig.BodyShapeIndices(nullptr).empty());
}

TEST_F(PigBodyTest, WaterIsGroundForAWinglessLaunchAndAnObstacleForAWingedOne) {
    const Ref<Node> water = Spawn(R"({"tag": "Ground", "layer": "Ground", "BoxCollider": {"size": [50, 1, 50]},
        "WaterGroundObstacle": {"_groundCollider": "."}, "children": [{"name": "Waves", "children": [{"name": "Foam"}]}]})");
    auto& surface = water->Require<WaterGroundObstacle>();
    auto& collider = water->Require<BoxCollider>();
    surface.Init(pig);
    // Lists the tag and layer of the water and of the nodes below it, because the whole surface
    // has to change its role together.
    const auto role = [&] {
        std::string seen;
        water->Walk([&](Node& node) { seen += fmt::format("{}/{} ", node.Tag(), Layers::Name(node.Layer())); });
        return seen + (collider.IsTrigger() ? "trigger" : "solid");
    };
    EXPECT_EQ(role(), "Ground/Ground /Ground /Ground solid") << "the template's own until the first launch";

    // The role is chosen when the pig launches. Losing the wings later in the flight does not turn
    // the water back into ground, which would change the rules in mid-air.
    pig->OnLaunch.Raise();
    EXPECT_EQ(role(), "Obstacle/Obstacle Obstacle/Obstacle Obstacle/Obstacle trigger");
    pig->KnockOffWingsScripted();
    EXPECT_EQ(role(), "Obstacle/Obstacle Obstacle/Obstacle Obstacle/Obstacle trigger") << "held for the flight";

    // The next launch asks again, and without wings the water becomes solid ground.
    pig->ConfigureAsRaceBot(config, {});
    pig->CheckParts(true);
    ASSERT_TRUE(pig->NoWings());
    pig->OnLaunch.Raise();
    EXPECT_EQ(role(), "Ground/Ground Ground/Ground Ground/Ground solid");

    Wear(*pig, "config/skins/pig");
    pig->ConfigureAsRaceBot(config, {Effect::WingLeft, Effect::WingRight});
    pig->CheckParts(true);
    pig->OnLaunch.Raise();
    EXPECT_EQ(role(), "Obstacle/Obstacle Obstacle/Obstacle Obstacle/Obstacle trigger");

    // After the cleanup a wingless launch would still make the water solid if it were listening,
    // so the unchanged role shows that it is not.
    surface.Cleanup();
    pig->ConfigureAsRaceBot(config, {});
    pig->CheckParts(true);
    pig->OnLaunch.Raise();
    EXPECT_EQ(role(), "Obstacle/Obstacle Obstacle/Obstacle Obstacle/Obstacle trigger") << "no longer listens";
}

/// Without the wobble, a lone wing rolls the pig over to its own side and turns it that way, from nothing below a
/// speed of 2 to the full push at 20.
TEST_F(PigBodyTest, ALoneWingRollsAndTurnsThePigToItsSideHarderTheFasterItFlies) {
    config->oneWingRollTorque = 3;
    config->oneWingYawTorque = 2;
    config->oneWingMaxAngVel = 3;
    // The strength is (speed - 2) / 18, held between 0 and 1: a speed of 11 gives 9 / 18 = 0.5, 30
    // gives 1 and 1.5 gives 0.
    const struct {
        Effect wing;
        float side, speed, strength;
    } cases[] = {{Effect::WingLeft, 1, 30, 1},
                 {Effect::WingRight, -1, 30, 1},
                 {Effect::WingRight, -1, 11, 0.5f},
                 {Effect::WingLeft, 1, 1.5f, 0}};
    for (const auto& c : cases) {
        pig->ConfigureAsRaceBot(config, {c.wing});
        pig->CheckParts(true);
        ASSERT_EQ(pig->WingCount(), 1);
        pig->ResumeBotFlight({0, 40, 0}, NoRotation, Axis::Forward * c.speed, 5);
        const float start = Time::FixedNow();
        for (int frame = 0; frame < 6; ++frame)
            runtime.RunFrame();
        // The torques act as accelerations, so the spin is torque times strength times the time
        // passed in fixed steps. A roll torque of 3 at full strength gives 0.3 after 0.1 seconds.
        const float push = c.strength * (Time::FixedNow() - start);
        // Without this check, a run with no fixed step would expect no spin and pass for nothing.
        ASSERT_GT(Time::FixedNow(), start);
        // Roll is about the nose, positive to the left; a turn to the left is negative about up.
        const Vector3 spin = Inverse(pig->Body().Rotation()) * pig->Body().AngularVelocity();
        EXPECT_NEAR(spin.z, c.side * 3 * push, 0.05f * 3 * push + 1e-4f) << c.side << " at " << c.speed;
        EXPECT_NEAR(spin.y, -c.side * 2 * push, 0.05f * 2 * push + 1e-4f) << c.side << " at " << c.speed;
        EXPECT_NEAR(spin.x, 0, 0.05f * push + 1e-4f);
    }
}

/// A bot's wobble comes from its seed alone, so two bots launched together on one seed fly alike; its pull is clamped
/// to a full one, and a direction of no length is no launch at all.
TEST_F(PigBodyTest, ABotsLaunchFollowsItsSeedAndClampsItsPull) {
    config->oneWingChaos = 4;
    config->oneWingMaxAngVel = 6;
    config->launchForceMultiplier = 1;
    config->minLaunchForce = 10;
    config->maxLaunchForce = 40;
    std::vector<Ref<PigController>> bots;
    for (const int seed : {7, 7, 8}) {
        // The bots stand 20 apart along x, so that none of them touches another while they fly
        // along z.
        const Vector3 start{20.0f * static_cast<float>(bots.size()), 40, 0};
        Ref<PigController> bot = Instantiate(Template("actors/pig"), start, NoRotation)->Require<PigController>();
        Wear(*bot, "config/skins/pig");
        bot->ConfigureAsRaceBot(config, {Effect::WingLeft});
        bot->CheckParts(true);
        bot->PlaceForBotLaunch(start, NoRotation);
        bot->LaunchBot(Axis::Forward, 1.3f, seed);
        EXPECT_EQ(bot->LaunchPull01(), 1);
        bots.push_back(bot);
    }
    // The launches all come before the first frame, so the bots go through the same steps. That is
    // why equal seeds may be compared exactly, without a tolerance.
    for (int frame = 0; frame < 20; ++frame)
        runtime.RunFrame();
    EXPECT_EQ(bots[0]->Body().Rotation(), bots[1]->Body().Rotation());
    EXPECT_NE(bots[0]->Body().Rotation(), bots[2]->Body().Rotation());
    EXPECT_GT(bots[0]->Body().Position().z, 10) << "launched at the full force of 40";

    // The limit is on the squared length: 0.0099 squared is about 0.98e-4 and leaves the pig idle,
    // while 0.0101 squared is about 1.02e-4 and launches it.
    pig->PlaceForBotLaunch({0, 40, 0}, NoRotation);
    pig->LaunchBot({0.0099f, 0, 0}, 1, 7);
    EXPECT_TRUE(pig->IsIdle()) << "below a squared length of 1e-4";
    pig->LaunchBot({0.0101f, 0, 0}, 1, 7);
    EXPECT_FALSE(pig->IsIdle());
}

TEST_F(PigBodyTest, ALaunchGivesTheWreckTheFlightsGravityOnlyWhenThePigBreaksUp) {
    config->gravityScale = 2.5f;
    for (const bool breakup : {true, false}) {
        // The same pig goes through both cases, so the second launch also has to bring the wreck's
        // gravity back from 2.5 to 1.
        CrashBreakup::Set(breakup);
        pig->PlaceForBotLaunch({0, 40, 0}, NoRotation);
        pig->LaunchBot(Axis::Forward, 1, 7);
        EXPECT_EQ(Parts().FallGravityScale(), breakup ? 2.5f : 1) << breakup;
    }
}

/// The tutorial's rail sets the speed that reaches the next point in one step, and its clip stands in for the
/// animator's states until it is stopped.
TEST_F(PigBodyTest, AScriptedPigReachesItsTargetInAStepAndPlaysItsClipUntilStopped) {
    pig->ResumeBotFlight({0, 40, 0}, NoRotation, VectorZero, 5);
    // Pins the step that the speed below depends on: the target is 0.5 away, and 0.5 / 0.02 = 25.
    ASSERT_EQ(Time::FixedDeltaTime(), 0.02f);
    pig->FlyScripted(pig->Body().Position() + Vector3{0, 0.3f, 0.4f}, 10);
    EXPECT_NEAR(Length(pig->Body().Velocity()), 25, 1e-3f);
    EXPECT_EQ(pig->Body().AngularVelocity(), VectorZero);

    Animator& animator = *pig->GetNode().GetInChildren<Animator>();
    // Stopping with no clip playing must do nothing. An empty clip, used further down, stops the
    // current one and starts none.
    pig->StopScriptedClip();
    EXPECT_FALSE(animator.IsPlayingClip()) << "nothing to stop";
    pig->PlayScriptedClip(Content::Load<AnimationClip>("clips/pig/trough"));
    EXPECT_TRUE(animator.IsPlayingClip());
    pig->PlayScriptedClip({});
    EXPECT_FALSE(animator.IsPlayingClip()) << "a new clip stops the last one first";
    pig->PlayScriptedClip(Content::Load<AnimationClip>("clips/pig/trough"));
    pig->StopScriptedClip();
    EXPECT_FALSE(animator.IsPlayingClip());
}

/// A pig drifting slowly along z, and houses that it may see ahead.
class DestroyableProbeTest : public EngineTest {
protected:
    /// Each pair of a pig and its house stands on a lane of its own, along z at `x`.
    PigDestroyableDetection& Pig(Vector3 velocity, float x = 0) {
        // Gravity is off, so the velocity set below stays as given. The detection looks at the
        // "Trigger" layer alone.
        const Ref<Node> node = Spawn(fmt::format(R"({{"layer": "Pig", "position": [{}, 0, 0],
            "RigidBody": {{"gravity": false}}, "SphereCollider": {{"radius": 0.5}},
            "PigDestroyableDetection": {{"_rb": ".", "_destroyableLayer": ["Trigger"]}}}})",
                                                 x));
        node->Require<RigidBody>().SetVelocity(velocity);
        return node->Require<PigDestroyableDetection>();
    }
    // The house is a trigger, so a pig could pass through it, and it is 1 deep, so its near face
    // is half a unit before `z`.
    static void House(float z, float x = 0, std::string_view layer = "Trigger", bool destroyable = true) {
        Spawn(fmt::format(R"({{"layer": "{}", "position": [{}, 0, {}],
            "BoxCollider": {{"size": [4, 4, 1], "trigger": true}}{}}})",
                          layer, x, z, destroyable ? R"(, "DestroyableObject": {"_holderFoodIndicator": "."})" : ""));
    }
};

TEST_F(DestroyableProbeTest, StopsAtTheFirstHouseAheadWithinReach) {
    struct Case {
        const char* what;
        Vector3 velocity;
        float houseZ;
        const char* layer;
        bool destroyable;
        bool stops;
    };
    std::vector<std::pair<const Case*, PigDestroyableDetection*>> probes;
    float x = 0;
    // The first case is the one that stops, and each of the others changes a single condition that
    // must prevent it. At rest there is no direction to look in, so even a house 3 away is missed.
    const Case cases[] = {{"ahead and near", {0, 0, 1}, 10, "Trigger", true, true},
                          {"beyond reach", {0, 0, 1}, 20, "Trigger", true, false},
                          {"behind", {0, 0, -1}, 10, "Trigger", true, false},
                          {"at rest", VectorZero, 3, "Trigger", true, false},
                          {"on another layer", {0, 0, 1}, 10, "Default", true, false},
                          {"not destroyable", {0, 0, 1}, 10, "Trigger", false, false}};
    for (const Case& c : cases) {
        House(c.houseZ, x, c.layer, c.destroyable);
        PigDestroyableDetection& probe = Pig(c.velocity, x);
        probe.StartDetection();
        probes.emplace_back(&c, &probe);
        // Houses are 4 wide, so lanes 50 apart keep a pig from finding the house of another case.
        x += 50;
    }
    // In this time a pig drifts half a unit, too little to bring the house at 20 within reach.
    runtime.RunFor(0.5);
    for (const auto& [c, probe] : probes)
        EXPECT_EQ(probe->IsActive(), !c->stops) << c->what;
}

using PigPartsTest = EngineTest;

TEST_F(PigPartsTest, AFlapEasesToThePoseOfTheStickWithoutPassingItAndOutlivesALostPart) {
    const Ref<Node> rig = Spawn(R"({"children": [{"name": "Blade"}, {"name": "Tip"}],
        "FlapsRotation": {"_flapParts": ["Blade", "Tip"], "_minPosition": [0, -1, 0], "_maxPosition": [0, 1, 0]}})");
    auto& flap = rig->Require<FlapsRotation>();
    const Node& blade = *rig->Find("Blade");
    for (const float stick : {1.0f, -1.0f, 0.0f}) {
        float worst = 0;
        for (int frame = 0; frame < 120; ++frame) {
            flap.SetInput(stick);
            runtime.RunFrame();
            // Measures how far the blade went past its goal. The sign flips for -1, which is
            // approached from above, while 1 and 0 are both approached from below.
            worst = std::max(worst, (blade.LocalPosition().y - stick) * (stick >= 0 ? 1 : -1));
        }
        EXPECT_NEAR(blade.LocalPosition().y, stick, 1e-3f) << stick;
        EXPECT_LE(worst, 1e-6f) << "it never passes the pose of " << stick;
    }
    // The rig still names this part, and the flap has to go on moving the blade without it.
    rig->Find("Tip")->Destroy();
    flap.SetInput(1);
    runtime.RunFor(0.5);
    EXPECT_GT(blade.LocalPosition().y, 0.5f) << "the rest of the rig goes on";
}

TEST_F(PigPartsTest, TheNitroFlamesShowOnlyTheSetOfTheBuffThatIsOn) {
    const Ref<Node> skin = Spawn(R"({"children": [{"name": "Flames", "ParticleSystem": {}},
        {"name": "PowerFlames", "ParticleSystem": {}}],
        "PigParticlesBoost": {"_particleSystems": ["Flames"], "_buffParticleSystems": ["PowerFlames"]}})");
    auto& boost = skin->Require<PigParticlesBoost>();
    const auto shown = [&] {
        return std::pair(skin->Find("Flames")->IsActiveSelf(), skin->Find("PowerFlames")->IsActiveSelf());
    };
    boost.SetBoost(true);
    EXPECT_EQ(shown(), std::pair(true, false));
    // Changing the buff while the flames burn hides both sets. The next SetBoost picks the set, so
    // a caller has to boost again after the change.
    boost.SetNitroPowerBuff(true);
    EXPECT_EQ(shown(), std::pair(false, false)) << "until the next boost";
    boost.SetBoost(true);
    EXPECT_EQ(shown(), std::pair(false, true));
    boost.SetNitroPowerBuff(false);
    EXPECT_EQ(shown(), std::pair(false, false));
    boost.SetBoost(true);
    EXPECT_EQ(shown(), std::pair(true, false));
}

// A popup that has lost its label, icon or clip still shows what it has left.
TEST_F(PigPartsTest, ThePlusOnePopupShowsWhatItHasAndSkipsTheRest) {
    // Nothing is assigned here, so the call has no label, icon or clip to work with and must
    // simply return.
    const Ref<Node> bare = Spawn(R"({"PigRubyPlusOneAnimation": {}})");
    bare->Require<PigRubyPlusOneAnimation>().Play(Sprite("Ruby"));
    const Ref<Node> labelled =
        Spawn(R"({"children": [{"name": "Amount", "Text": {}}], "PigRubyPlusOneAnimation": {"_text": "Amount"}})");
    labelled->Require<PigRubyPlusOneAnimation>().Play(Sprite{});
    EXPECT_EQ(labelled->Find("Amount")->Require<Text>().GetText(), "+1");
}

TEST_F(DestroyableProbeTest, KeepsLookingUntilAHouseComesIntoView) {
    PigDestroyableDetection& probe = Pig({0, 0, 1});
    probe.StartDetection();
    runtime.RunFor(1);
    EXPECT_TRUE(probe.IsActive());
    // By now the pig has drifted to z = 1, so the near face of the house is about 6.5 ahead. The
    // detection has to notice it within 0.15 seconds, though nothing was there when it started.
    House(8);
    runtime.RunFor(0.15);
    EXPECT_FALSE(probe.IsActive());
}

using WingVariantSkinOffsetTest = EngineTest;

TEST_F(WingVariantSkinOffsetTest, TheNearestSkinThatAWordFitsShiftsTheVariantUntilItIsWornElsewhere) {
    // Both ancestors fit a word, as letter case is ignored: the holder fits "pig" and the skin
    // fits "gOaT". The skin is nearer, so it wins even though the pig's entry stands first in the
    // list.
    const Ref<Node> holder = Spawn(R"({"name": "PigHolder", "children": [{"name": "GoatSkin", "children": [
        {"name": "Tip"},
        {"name": "Rig", "scale": 2, "children": [{"name": "Look", "WingVariantSkinOffset": {
            "_offsets": [{"skinNameContains": "pig", "offset": [0, 0, 1]}, {"skinNameContains": "gOaT", "offset": [0, 0.5, 0]}],
            "_alsoMove": ["Tip"]}}]}]}]})");
    const Ref<Node> look = holder->FindDescendant("Look");
    const Ref<Node> tip = holder->FindDescendant("Tip");
    // The offset is in the variant's own frame, which the rig doubles.
    EXPECT_TRUE(Near(look->LocalPosition(), {0, 0.5f, 0}));
    // The tip hangs outside the rig, so for it the same shift is 0.5 * 2 = 1.
    EXPECT_TRUE(Near(tip->LocalPosition(), {0, 1, 0}));

    const Ref<Node> plain = Spawn(R"({"name": "Plain"})");
    // No ancestor fits a word any more, so after a frame both the variant and the tip are back
    // where they began.
    holder->FindDescendant("Rig")->SetParent(plain);
    runtime.RunFrame();
    EXPECT_TRUE(Near(look->LocalPosition(), VectorZero));
    EXPECT_TRUE(Near(tip->LocalPosition(), VectorZero));

    // Hung directly under the holder, the rig no longer has the goat above it. The holder's name
    // now decides, which shifts along z instead of y.
    plain->FindDescendant("Rig")->SetParent(holder);
    runtime.RunFrame();
    EXPECT_TRUE(Near(look->LocalPosition(), {0, 0, 1}));
    EXPECT_TRUE(Near(tip->LocalPosition(), {0, 0, 2}));
    // Hiding the variant takes the shift back at once, from the tip as well, with no frame run in
    // between.
    look->SetActive(false);
    EXPECT_TRUE(Near(look->LocalPosition(), VectorZero));
    EXPECT_TRUE(Near(tip->LocalPosition(), VectorZero));
}

TEST_F(PigBodyTest, ASkinWithoutAnAnimatorLogsItsTriggersAndDoesNothingElse) {
    // The component's effect and particle fields all point at its own node, so the animator is the
    // one thing it lacks.
    PigAnimator& bare = Spawn(R"({"PigAnimator": {"_pigUpgradeFx": ".", "_slingshotUpgradeFx": ".",
        "_moneyUpgradeFx": ".", "_headParticlePoint": ".", "_bodyParticlePoint": "."}})")
                            ->Require<PigAnimator>();
    bare.TriggerSit();
    bare.TriggerFall(3.25f);
    bare.TriggerFall();
    bare.TriggerSitHold();
    bare.CrossFadeToFlight();
    bare.CrossFadeToStandingIdle();
    bare.EaseToSlowFlight(0.1f);
    bare.SetAnimatorEnable(false);
    bare.ResetAnimator();
    EXPECT_FALSE(bare.PlayGetUp());
    EXPECT_TRUE(log.Has("TriggerSit -> SetTrigger('Sit') | no-animator"));
    // The time is logged with one decimal: 3.25 is exact in binary, and the tie rounds to the even
    // 3.2.
    EXPECT_TRUE(log.Has("TriggerFall(3.2) -> SetTrigger('') | no-animator"));
}

TEST_F(PigBodyTest, AnUpgradeShowsItsOwnEffectAndSendsItsParticlesOntoTheBody) {
    PigAnimator& animator = *pig->SkinRefs()->PigAnimator();
    const auto shown = [&] {
        return std::vector{Shows("SlingshotUpgradeFx"), Shows("PigUpgradeFx"), Shows("MoneyUpgradeFx")};
    };
    animator.PlayUpgradeEffect(UpgradeCategory::Pig);
    EXPECT_EQ(shown(), (std::vector{false, true, false}));
    // This category has no effect of its own here, yet playing it must still hide the one shown
    // before.
    animator.PlayUpgradeEffect(UpgradeCategory::Boost);
    EXPECT_EQ(shown(), (std::vector{false, false, false}));

    const auto particles = [&](int count) {
        PigAnimator::Particles systems;
        for (int each = 0; each < count; ++each)
            systems.push_back(Spawn(R"({"position": [5, 5, 5], "ParticleSystem": {}})")->Require<ParticleSystem>());
        return systems;
    };
    const PigAnimator::Particles head = particles(1), legs = particles(5), body = particles(1);
    // The body list contains a null, and the legs have one system too many. The null is passed
    // over, and the fifth leg system is neither attached nor started.
    animator.AttachAndPlayPartUpgradeParticles(head, legs, {body[0], nullptr});
    const auto mountOf = [](const Ref<ParticleSystem>& system) { return system->GetNode().Parent()->Name(); };
    EXPECT_EQ(mountOf(head[0]), "head");
    EXPECT_EQ(mountOf(body[0]), "hips");
    // The order in the list decides the leg: front before back, and left before right within each
    // pair.
    for (std::size_t leg = 0; leg < 4; ++leg) {
        EXPECT_EQ(mountOf(legs[leg]),
                  (std::array{"leftFrontShin", "rightFrontShin", "leftBackShin", "rightBackShin"}[leg]));
        EXPECT_EQ(legs[leg]->GetNode().LocalPosition(), VectorZero);
        EXPECT_TRUE(legs[leg]->IsPlaying());
    }
    EXPECT_FALSE(legs[4]->GetNode().Parent() || legs[4]->IsPlaying()) << "one system for each of the four legs";
}

TEST(CrashInertiaTest, TellsWallsFromFloorsAndKeepsWhatSlidesAlong) {
    // A surface of exactly 45 degrees still counts as floor, and so does a normal of no length.
    // With 1.1 across to 1 up it stands at about 47.7 degrees, which makes it a wall but not a
    // sheer one.
    EXPECT_FALSE(CrashInertia::IsWall({0, 1, 1}) || CrashInertia::IsWall(VectorZero));
    EXPECT_TRUE(CrashInertia::IsWall({0, 1, 1.1f}) && !CrashInertia::IsSheer({0, 1, 1.1f}));
    // The normal is 9 long and has to be brought to length 1 first. The speed of 4 into the
    // surface is removed and the 3 along it stays, with the factor of 2 acting as 1.
    EXPECT_TRUE(Near(CrashInertia::AfterImpact({3, -4, 0}, {0, 9, 0}, 2), {3, 0, 0}));
    // This speed already points away from the surface, so nothing is removed and the factor halves
    // both parts.
    EXPECT_TRUE(Near(CrashInertia::AfterImpact({3, 4, 0}, {0, 9, 0}, 0.5f), {1.5f, 2, 0}));
}

} // namespace
} // namespace Vostrelin
