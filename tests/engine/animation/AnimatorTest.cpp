/*
 * Checks how an animator chooses states, poses a rig and raises clip events, and how a lone clip
 * player drives interface nodes. The animator tests share one rig whose controller is written as
 * JSON. They set parameters or triggers, move time on with one exact Evaluate step or with whole
 * runtime frames, then read the head's transform, the state and the recorded events. The expected
 * poses build on the head's rest pose, position (0, 1, 0) and scale 2, so a change to the JSON
 * changes the numbers in the tests.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Near.h"

namespace Engine {

struct AnimatorTest : EngineTest {
    // Must stay ahead of the two references below, which are looked up in it as the members are
    // initialised in order. Position tracks add to the rest pose and scale tracks multiply it:
    // Nod's 1.5 on a rest scale of 2 shows as 3.
    Ref<Node> rig = Spawn(
        R"({"name": "Rig", "children": [{"name": "Body", "children": [{"name": "Head", "position": [0, 1, 0], "scale": 2}]}],
      "Animator": {"controller": {"fade": 0, "bools": ["Walk"], "floats": ["Speed"],
        "states": {
          "Idle": {},
          "Walk": {"clip": {"loop": true, "tracks": {"Head": {"position.x": {"wave": 2}}}, "events": [[0, "Left"], [1, "Right"]]}},
          "Nod": {"trigger": "Nod", "next": "Idle", "clip": {"events": [[1, "Done", 7]],
                  "tracks": {"Body/Head": {"rotation.x": [[0, 0], [1, 40, "Linear"]], "scale": 1.5}, "Wing?": {"scale": 2}}}},
          "Fly": {"trigger": "Fly", "fade": 1, "blend": "Speed", "clips": [
                  {"at": 0, "clip": {"tracks": {"Head": {"position.y": 4}}}}, {"at": 2, "clip": {"tracks": {"Head": {"position.y": 12}}}}]}},
        "transitions": [{"from": "Idle", "to": "Walk", "when": ["Walk", "Speed < 1"]}, {"from": "Walk", "to": "Idle", "when": ["!Walk"], "exit": 1}]}}})");
    Animator& animator = rig->Require<Animator>();
    Node& head = *rig->FindDescendant("Head");
    std::string events;

    // An event written without a number is recorded with 0, hence Left0 and Right0, while Done
    // carries its 7.
    AnimatorTest() {
        animator.ClipEventRaised.Subscribe(
            this, [this](const ClipEvent& event) { events += fmt::format("{}{} ", event.name, event.intParameter); });
    }
};

// Half of Nod's one second turns the head 20 of its 40 degrees. The next 0.6 s pass the clip's
// end, which raises Done and moves on to Idle; that state has no clip, so the rest scale shows
// again.
TEST_F(AnimatorTest, ATriggeredStatePosesFromRestAndReturnsToIt) {
    animator.SetTrigger("Nod");
    animator.Evaluate(0.5f);
    EXPECT_TRUE(Near(head.LocalEulerAngles(), {20, 0, 0}));
    EXPECT_TRUE(Near(head.LocalScale(), Vector3(3)));
    runtime.RunFor(0.6);
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_TRUE(Near(head.LocalScale(), Vector3(2)));
    EXPECT_EQ(events, "Done7 ");
}

// A single step of 2.25 s crosses two seams of the one-second loop, and no event is lost or
// doubled: Left at 0, Right at 1, Left for the new round, and so on. The wave is then a quarter
// through its round, at its peak of 2.
TEST_F(AnimatorTest, ALoopRaisesEachEventOnceAndLeavesAtItsSeam) {
    animator.SetBool("Walk", true);
    animator.Evaluate(2.25f);
    EXPECT_TRUE(Near(head.LocalPosition(), {2, 1, 0}));
    EXPECT_EQ(events, "Left0 Right0 Left0 Right0 Left0 ");
    runtime.RunFrame();
    // The rule back to Idle has an exit of 1, so clearing Walk does not leave at once. After 0.6 s
    // the clip stands near 2.87 s, short of the seam at 3 s; 0.3 s more take it across.
    animator.SetBool("Walk", false);
    runtime.RunFor(0.6);
    EXPECT_TRUE(animator.IsInState("Walk"));
    runtime.RunFor(0.3);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

// Speed 0.5 lies a quarter of the way between the clips at 0 and 2, so Fly lifts the head by 4 +
// 0.25 * 8 = 6. Halfway through the one-second fade half of that shows: 1 + 3 = 4.
TEST_F(AnimatorTest, CrossFadesIntoABlendAndIsInterruptedWithoutAJump) {
    animator.SetFloat("Speed", 0.5f);
    animator.SetTrigger("Fly");
    animator.Evaluate(0.5f);
    EXPECT_NEAR(head.LocalPosition().y, 1 + 6 * 0.5f, 1e-3);
    EXPECT_EQ(animator.CurrentState().name + animator.NextState().name, "IdleFly");
    animator.CrossFade("Walk", 0.2f);
    // A step of no time shows where the new fade begins: at the mixed height of 4, not at that of
    // Idle or Fly alone. Walk has no track for y, so the finished fade ends at the rest height of
    // 1.
    animator.Evaluate(0);
    EXPECT_NEAR(head.LocalPosition().y, 4, 1e-3);
    animator.Evaluate(0.2f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(head.LocalPosition().y, 1, 1e-3);
}

TEST_F(AnimatorTest, UnposedItStillMovesOnAndRaisesEventsThenResumesAtThePoseItWouldHaveHad) {
    // The twin takes the same steps but keeps posing, which makes it the measure of what the
    // unposed animator must arrive at.
    const Ref<Node> twin = Clone(*rig);
    Animator& posing = twin->Require<Animator>();
    std::string twinEvents;
    posing.ClipEventRaised.Subscribe(
        this, [&](const ClipEvent& event) { twinEvents += fmt::format("{}{} ", event.name, event.intParameter); });
    const auto both = [&](const auto& step) {
        step(animator);
        step(posing);
    };
    both([](Animator& each) {
        each.SetTrigger("Nod");
        each.Evaluate(0.25f);
    });
    animator.posesNodes = false;
    const Quaternion held = head.LocalRotation();
    // These steps carry Nod from 0.25 s past its end at 1 s, so Done falls due while posing is
    // off, and then lead through Idle into Walk.
    both([](Animator& each) {
        each.Evaluate(0.5f);
        each.SetBool("Walk", true);
        each.Evaluate(0.6f);
        each.Evaluate(0.3f);
        each.Evaluate(0.3f);
    });
    EXPECT_EQ(head.LocalRotation(), held);
    EXPECT_TRUE(posing.IsInState("Walk"));
    EXPECT_TRUE(animator.IsInState("Walk"));
    EXPECT_EQ(events, twinEvents);
    EXPECT_NE(events.find("Done7"), std::string::npos);

    animator.posesNodes = true;
    both([](Animator& each) { each.Evaluate(0.1f); });
    const Node& twinHead = *twin->FindDescendant("Head");
    EXPECT_EQ(head.LocalPosition(), twinHead.LocalPosition());
    EXPECT_EQ(head.LocalRotation(), twinHead.LocalRotation());
    EXPECT_EQ(head.LocalScale(), twinHead.LocalScale());
}

// Switching the component off and on keeps the state, while switching the node off and on starts
// again at Idle.
TEST_F(AnimatorTest, TheLastTriggerOfAFrameWinsAndDeactivatingStartsAfresh) {
    animator.SetTrigger("Fly");
    animator.SetTrigger("Nod");
    runtime.RunFor(0.1);
    animator.SetEnabled(false);
    animator.SetEnabled(true);
    EXPECT_TRUE(animator.IsInState("Nod"));
    rig->SetActive(false);
    rig->SetActive(true);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, AParameterFoundOnceIsSetByItsIndexAndAMissingOneIsWarnedOfOnce) {
    const auto walk = animator.ParameterIndex("Walk"), run = animator.ParameterIndex("Run");
    ASSERT_TRUE(walk);
    EXPECT_FALSE(run);
    // An index that was not found may still be passed to a setter, which then changes nothing the
    // test can see. The three uses of the missing name share one warning.
    animator.SetFloatAt(run, 5);
    animator.SetFloat("Run", 5);
    EXPECT_EQ(log.Count("has no parameter 'Run'"), 1);
    // A rule whose needed parameter is 0 is never taken, whatever its other conditions.
    animator.Evaluate(0.1f);
    EXPECT_TRUE(animator.IsInState("Idle"));
    animator.SetBoolAt(walk, true);
    animator.Evaluate(0.1f);
    EXPECT_TRUE(animator.IsInState("Walk"));
    EXPECT_TRUE(animator.GetBool("Walk"));
}

// Fly has lifted the head by the time the rig is cloned. Were the clone to take its rest pose from
// the lifted head, it would stay too high in Idle.
TEST_F(AnimatorTest, TheCloneOfAPosedRigKeepsTheRestPose) {
    animator.Play("Fly");
    runtime.RunFrame();
    const Ref<Node> clone = Clone(*rig);
    runtime.RunFrame();
    EXPECT_TRUE(Near(clone->FindDescendant("Head")->LocalPosition(), {0, 1, 0}));
}

// The position track is an offset: (10, 0) plus (5, 50) gives (15, 50). Star goes out at 0.8 s,
// between the two checks, and the last values stay on the nodes once the one-second clip has
// ended.
TEST_F(AnimatorTest, AClipPlayerDrivesTheInterfaceAndThenLetsGo) {
    const Ref<Node> view = Spawn(
        R"({"name": "View", "UiRect": {"size": 100, "pos": [10, 0]}, "CanvasGroup": {}, "children": [{"name": "Star"}],
      "ClipPlayer": {"clip": {"tracks": {".": {"alpha": [[0, 1], [1, 0.25]], "position": [[0, 0], [1, [5, 50]]]}, "Star": {"active": [[0, true], [0.8, false]]}}}}})");
    runtime.RunFor(0.7);
    EXPECT_TRUE(view->Find("Star")->IsActiveSelf());
    runtime.RunFor(0.5);
    EXPECT_FALSE(view->Find("Star")->IsActiveSelf());
    EXPECT_EQ(view->Require<UiRect>().AnchoredPosition(), Vector2(15, 50));
    EXPECT_EQ(view->Require<CanvasGroup>().Alpha(), 0.25f);
    EXPECT_FALSE(view->Require<ClipPlayer>().IsPlaying());
}

TEST_F(AnimatorTest, BadContentIsNamed) {
    // In order: no states at all, a next state that does not exist, an unknown track channel, and
    // a condition on an undeclared parameter.
    for (const char* controller : {R"({"states": {}})", R"({"states": {"A": {"next": "B"}}})",
                                   R"({"states": {"A": {"clip": {"tracks": {".": {"spin": 1}}}}}})",
                                   R"({"states": {"A": {}}, "transitions": [{"to": "A", "when": ["Speed > 1"]}]})"})
        EXPECT_THROW(FromJsonText<AnimatorController>(controller, JsonForm::Content), JsonError) << controller;
    // A track whose node is absent does not stop the spawn; it is warned of once.
    Spawn(R"({"name": "Prop", "ClipPlayer": {"clip": {"tracks": {"Tail": {"scale": 2}}}}})");
    EXPECT_EQ(log.Count("finds no Scale of 'Tail'"), 1);
}

} // namespace Engine
