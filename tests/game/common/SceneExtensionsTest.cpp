/*
 * Measures how long the awaitable animator helpers wait, and checks the helpers that walk or
 * measure a node tree. The animators come from JSON with clips of distinct lengths, so the elapsed
 * game time tells which state a wait followed. Their fades are 0, which keeps blending out of
 * those times. A tolerance of 0.06 s allows for the frames a wait needs to notice a change.
 */
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/scene/AnimatorExtensions.h"
#include "game/common/scene/SceneNodeExtensions.h"
#include "game/common/scene/TransformExtensions.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Near.h"

namespace Vostrelin {

// Shares one animator between the tests, with a looping Idle of 3 s and an Open of 2 s that is
// reached by its trigger.
struct AnimatorExtensionsTest : EngineTest {
    Ref<Animator> animator = Spawn(R"({"name": "Door", "Animator": {"controller": {"fade": 0, "states": {
        "Idle": {"clip": {"loop": true, "length": 3}}, "Open": {"trigger": "Open", "clip": {"length": 2}}}}}})")
                                 ->Require<Animator>();

    // Returns the game time a task still needs from now on, which is 0 for one already finished,
    // not its time since it was started.
    float SecondsOf(const Task<>& task) {
        const float start = Time::Now();
        Await(task);
        return Time::Now() - start;
    }
};

TEST_F(AnimatorExtensionsTest, WaitsAsLongAsTheStateNeeds) {
    using namespace AnimatorExtensions;
    // A negative duration ends the wait at once, but the state is still played: the next line
    // waits out its 2 s.
    EXPECT_NEAR(SecondsOf(PlayAsync(animator, "Open", -5)), 0, 0.06);
    EXPECT_NEAR(SecondsOf(WaitForStateAsync(animator, "Open")), 2, 0.06);
    EXPECT_NEAR(SecondsOf(PlayAsync(animator, "Idle", 0.5f)), 0.5, 0.06);
    // The last argument is a limit on the clip's progress. Half a second of a 3 s clip is about
    // 0.17, under 0.2 but over 0.1.
    EXPECT_TRUE(HasAnimationStatePlaying(*animator, "Idle", 0.2f));
    EXPECT_FALSE(HasAnimationStatePlaying(*animator, "Idle", 0.1f));
    // Idle is playing and nothing sets the trigger, so Open is never reached; the wait gives up
    // after 2 s and logs it.
    EXPECT_NEAR(SecondsOf(WaitForStateAsync(animator, "Open")), 2, 0.06);
    EXPECT_EQ(log.Count("'Door' did not reach state 'Open' in 2 s"), 1);
    EXPECT_NEAR(SecondsOf(SetTriggerAsync(animator, "Open", {}, animator)), 2, 0.06);
}

// Once the state is reached, its wait ends at the end of its clip, when it is left, or a second past its length.
TEST_F(AnimatorExtensionsTest, AReachedStateIsWaitedForUntilItEndsLeavesOrRunsOver) {
    using namespace AnimatorExtensions;
    const Ref<Animator> gate = Spawn(R"({"name": "Gate", "Animator": {"controller": {"fade": 0, "bools": ["Leave"],
        "states": {"Swing": {"clip": {"length": 2}}, "Rest": {"clip": {"loop": true, "length": 1}}},
        "transitions": [{"from": "Swing", "to": "Rest", "when": ["Leave"]}]}}})")
                                   ->Require<Animator>();
    // The wait is started before the bool changes, so that it sees Swing first and then its
    // departure.
    const Task<> leaving = WaitForStateAsync(gate, "Swing");
    runtime.RunFor(0.5);
    gate->SetBool("Leave", true);
    // The clip had 1.5 s left, so ending now shows that leaving the state is enough.
    EXPECT_NEAR(SecondsOf(leaving), 0, 0.06);

    // Cleared before replaying, or the transition would lead straight out of Swing again.
    gate->SetBool("Leave", false);
    gate->Play("Swing");
    const Task<> stuck = WaitForStateAsync(gate, "Swing");
    runtime.RunFor(0.5);
    gate->SetEnabled(false); // Paused, so its clip never ends.
    // The limit is the clip's 2 s plus one more; half a second has already passed, which leaves
    // 2.5.
    EXPECT_NEAR(SecondsOf(stuck), 2.5, 0.06);
    EXPECT_FALSE(log.Has("did not reach"));
}

TEST_F(AnimatorExtensionsTest, CancellationAndDestructionEndTheWaits) {
    using namespace AnimatorExtensions;
    CancellationSource source;
    // The two trigger helpers treat cancellation differently: this one swallows it and succeeds,
    // while the one that goes by state name ends as cancelled.
    const Task<> swallowing = SetTriggerAsync(animator, "Open", source.Token());
    const Task<> passing = SetTriggerByStateNameAsync(animator, "Open", source.Token());
    // No state is called Shut and no token is given, so only the animator's destruction ends this
    // wait early, and that counts as success. The 0.2 s run below is too short for it to give up
    // by itself.
    const Task<> neverReached = SetTriggerByStateNameAsync(animator, "Shut");
    source.Cancel();
    runtime.RunFor(0.2);
    animator->GetNode().Destroy();
    runtime.RunFor(0.1);
    EXPECT_EQ(swallowing.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(passing.Status(), TaskStatus::Cancelled);
    EXPECT_EQ(neverReached.Status(), TaskStatus::Succeeded);
}

TEST_F(AnimatorExtensionsTest, ParametersAreListedByTypeAndTriggersResetTogether) {
    using namespace AnimatorExtensions;
    const Ref<Animator> lamp = Spawn(R"({"name": "Lamp", "Animator": {"controller": {"fade": 0, "bools": ["Lit"],
        "states": {"Dark": {"clip": {"loop": true, "length": 1.5}}, "Glow": {"clip": {"loop": true, "length": 4}},
                   "Flash": {"trigger": "Flash", "clip": {"length": 1}}, "Blink": {"trigger": "Blink", "clip": {"length": 1}}},
        "transitions": [{"from": "Dark", "to": "Glow", "when": ["Lit"]}]}}})")
                                   ->Require<Animator>();
    // The triggers come from the states that declare them, in the order listed, while the bools
    // have their own list.
    EXPECT_EQ(GetAllTriggerNames(*lamp), (std::vector<std::string>{"Flash", "Blink"}));
    EXPECT_EQ(GetParameterNamesOfType(*lamp, AnimatorParameterType::Bool), std::vector<std::string>{"Lit"});
    EXPECT_TRUE(GetParametersOfType(*lamp, AnimatorParameterType::Float).empty());
    lamp->SetTrigger("Flash");
    lamp->SetTrigger("Blink");
    // Both triggers are still pending here because no frame has run since they were set; a frame
    // in between would let the lamp leave Dark.
    ResetAllTriggers(*lamp);
    runtime.RunFor(0.2);
    EXPECT_TRUE(lamp->IsInState("Dark")) << "no trigger was left waiting";
    // The wait is as long as the state current a frame after the bool is set: here still the dark one.
    EXPECT_NEAR(SecondsOf(SetBoolAsync(lamp, "Lit", true)), 1.5, 0.06);
    EXPECT_TRUE(lamp->IsInState("Glow"));
    ResetAllTriggers(*animator);
}

namespace {

/// Sets a bool from its update, once, as view code does.
struct LampSwitch : Component {
    // Empty until the first update. It keeps the task for the test to await and also marks the
    // bool as already set.
    std::optional<Task<>> wait;

    void Update() override {
        if (!wait) wait = AnimatorExtensions::SetBoolAsync(GetNode().Require<Animator>(), "Lit", true);
    }
};
// Registration lets the JSON below add the component by its name.
REGISTER_COMPONENT(LampSwitch);

} // namespace

// Called from an update, the wait is still as long as the state that the bool leads to.
TEST_F(AnimatorExtensionsTest, ABoolSetInAnUpdateWaitsForTheStateItLeadsTo) {
    const Ref<Node> lamp = Spawn(R"({"name": "Lamp", "Animator": {"controller": {"fade": 0, "bools": ["Lit"],
        "states": {"Dark": {"clip": {"loop": true, "length": 1.5}}, "Glow": {"clip": {"loop": true, "length": 4}}},
        "transitions": [{"from": "Dark", "to": "Glow", "when": ["Lit"]}]}}, "LampSwitch": {}})");
    // The frame runs the first update; before it the optional is empty and must not be
    // dereferenced.
    runtime.RunFrame();
    const float start = Time::Now();
    Await(*lamp->Require<LampSwitch>().wait);
    // The 4 s are those of Glow. Set from outside an update, the same change waits the 1.5 s of
    // Dark.
    EXPECT_NEAR(Time::Now() - start, 4, 0.06);
}

using SceneExtensionsTest = EngineTest;

TEST_F(SceneExtensionsTest, RendererBoundsAreLocalAndHoldTheUnitCube) {
    // The offset and the scale are there to show up if the bounds were taken in world space.
    const Ref<Node> root = Spawn(R"({"name": "Root", "position": [100, 0, 0], "scale": 3})");
    const Ref<Node> child = TransformExtensions::CreateChild(*root);
    const auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{-1, 0, 0}, {1, 0, 0}};
    child->Add<MeshRenderer>().SetMesh(mesh);
    child->SetLocalPosition({6, 0, 0});
    const Bounds bounds = TransformExtensions::GetRendererBounds(*root);
    // The mesh spans 5 to 7 along x after the child's offset of 6. Joined with a unit cube around
    // the root, the box runs from -0.5 to 7 on x and keeps the cube's half units on the other
    // axes.
    EXPECT_TRUE(Near(bounds.Min(), Vector3(-0.5f)));
    EXPECT_TRUE(Near(bounds.Max(), {7, 0.5f, 0.5f}));
}

TEST_F(SceneExtensionsTest, IteratesDepthFirstWhileTheTreeChanges) {
    const Ref<Node> root =
        Spawn(R"({"name": "A", "children": [{"name": "B", "children": [{"name": "D"}]}, {"name": "C"}]})");
    std::string order;
    SceneNodeExtensions::IterateChildren(
        *root,
        [&](Node& node) {
            // The name is read first, because D is destroyed inside the callback. The walk must
            // survive that and still go on to C; the root itself is not visited.
            order += node.Name();
            if (node.Name() == "D") node.DestroyImmediate();
        },
        true);
    EXPECT_EQ(order, "BDC");
}

} // namespace Vostrelin
