/*
 * Checks tweens and sequences: their timing, loops, callbacks, waits and ends. The tests share one
 * node and a string to which callbacks add a letter, so the order and number of calls can be
 * compared at once. Time moves in whole frames, and positions are read midway as well as at the
 * end, because a wrong loop or start value may still arrive at the right place.
 */
#include "engine/animation/Tweens.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Near.h"

namespace Engine {

struct TweenTest : EngineTest {
    Ref<Node> node = Node::Create("Mover");
    std::string trace;

    // Linear easing keeps the midway values simple to work out; tweens made directly through
    // Tweens have the default ease unless they set another.
    Tween MoveX(float end, float seconds) const { return Tweens::MoveX(*node, end, seconds).SetEase(Ease::Linear); }
    float X() const { return node->Position().x; }
    Tween::Callback Note(char mark) {
        return [this, mark] { trace += mark; };
    }
    void Run(float seconds) {
        // Counting frames, rather than adding up seconds, keeps rounding from running one frame
        // too many or too few.
        for (int frame = RoundToInt(seconds * Runtime::MaxFrameRate); frame > 0; --frame)
            runtime.RunFrame();
    }
};

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndEndsExactly) {
    const Tween tween =
        Tweens::MoveX(*node, 0.7f, 1).SetDelay(0.5f).OnStart(Note('s')).OnComplete(Note('c')).OnKill(Note('k'));
    Run(0.25f);
    // The node is moved during the delay, and the tween must start from there. Halfway through its
    // second the default ease has covered three quarters: 4.7 - 0.75 * 4 = 1.7. The y of 1 is left
    // alone.
    node->SetPosition({4.7f, 1, 0});
    Run(0.75f);
    EXPECT_TRUE(Near(node->Position(), {1.7f, 1, 0}));
    Run(0.5f);
    EXPECT_EQ(X(), 0.7f);
    EXPECT_EQ(trace, "sck");
    EXPECT_FALSE(tween.IsActive());
}

// At 1.25 s the second round is a quarter done: Restart is at 1 again, Yoyo has come back from 4
// to 3, and Incremental has gone on from 4 to 5.
TEST_F(TweenTest, Loops) {
    for (const auto& [type, midway, end] :
         {std::tuple{LoopType::Restart, 1, 4}, {LoopType::Yoyo, 3, 0}, {LoopType::Incremental, 5, 8}}) {
        MoveX(4, 1).From(0).SetLoops(2, type);
        Run(1.25f);
        EXPECT_NEAR(X(), midway, 1e-3);
        Run(1);
        EXPECT_EQ(X(), end);
    }
}

// The second move starts where the first one ends, so 1.5 s gives 4 + 3 = 7. At 2.25 s the replay
// is 0.25 s in and back near the first start, at x = 1. The joined scale is then half done, which
// the default ease makes 1 + 0.75. Callbacks run by their time, so b precedes c though it was
// added later.
TEST_F(TweenTest, ALoopingSequenceReplaysItsStepsAndCallbacks) {
    Tweens::Sequence()
        .SetLoops(2)
        .AppendCallback(Note('a'))
        .Append(MoveX(4, 1))
        .Join(Tweens::Scale(*node, 2, 0.5f))
        .Append(MoveX(10, 1))
        .AppendCallback(Note('c'))
        .InsertCallback(0.5f, Note('b'))
        .OnComplete(Note('!'));
    Run(1.5f);
    EXPECT_NEAR(X(), 7, 1e-3);
    Run(0.75f);
    EXPECT_NEAR(X(), 1, 1e-3);
    EXPECT_NEAR(node->LocalScale().x, 1.75f, 1e-3);
    Run(2);
    EXPECT_EQ(trace, "abcabc!");
    EXPECT_EQ(X(), 10);
}

TEST_F(TweenTest, AYoyoSequenceRetracesItsSteps) {
    Tweens::Sequence().Append(MoveX(4, 1)).Append(MoveX(10, 1)).SetLoops(Tween::Forever, LoopType::Yoyo);
    // Read at 0.5 s, 1.5 s and so on: up through 2 and 7, back through 7 and 2, then up again.
    for (const float x : {2, 7, 7, 2, 2, 7}) {
        Run(0.5f);
        EXPECT_NEAR(X(), x, 1e-3);
        Run(0.5f);
    }
}

// Kill ends the wait as a success and KillAndThrow as a cancellation, both leaving the node at 2.
// LeaveAndThrow cancels the wait alone, and the tween goes on to 4.
TEST_F(TweenTest, CancellingAWait) {
    const std::tuple<TweenCancel, TaskStatus, bool> cases[] = {
        {TweenCancel::Kill, TaskStatus::Succeeded, false},
        {TweenCancel::KillAndThrow, TaskStatus::Cancelled, false},
        {TweenCancel::LeaveAndThrow, TaskStatus::Cancelled, true}};
    for (const auto& [onCancel, status, playsOn] : cases) {
        CancellationSource source;
        const Task<> wait = MoveX(4, 1).From(0).Await(source.Token(), onCancel);
        Run(0.5f);
        source.Cancel();
        Run(1);
        EXPECT_EQ(wait.Status(), status);
        EXPECT_NEAR(X(), playsOn ? 4 : 2, 1e-3);
        // With a token that is already cancelled the wait ends at once, and no tween is left on
        // the node.
        EXPECT_EQ(MoveX(9, 1).Await(source.Token()).Status(), TaskStatus::Cancelled);
        EXPECT_FALSE(Tweens::IsTweening(*node));
    }
}

// The waits must end with the node, or a flow awaiting the endless sequence would hang. Neither
// completion nor later steps are called.
TEST_F(TweenTest, DiesWithWhatItAnimates) {
    const Task<> single = MoveX(4, 1).OnComplete(Note('x')).Await();
    const Task<> sequence =
        Tweens::Sequence().Append(MoveX(4, 1)).AppendCallback(Note('x')).SetLoops(Tween::Forever).Await();
    Run(0.5f);
    node->Destroy();
    Run(1);
    EXPECT_TRUE(single.IsDone() && sequence.IsDone());
    EXPECT_EQ(trace, "");
}

TEST_F(TweenTest, CallbacksMayKillOrThrow) {
    // The sequence animates nothing itself, so SetTarget is what lets Kill find it by the node.
    // Killed from its own first callback, it must not go on to the second, due at the same moment.
    Tweens::Sequence().SetTarget(*node).AppendCallback([this] { Tweens::Kill(*node); }).AppendCallback(Note('x'));
    const Task<> failing = Tweens::Value(0.0f, 1, 5, [](float) { throw std::runtime_error("bad setter"); }).Await();
    Tweens::DelayedCall(0, Note('a'));
    Run(0.1f);
    EXPECT_EQ(trace, "a");
    // Several frames pass, yet the error is logged once, because the first throw ends the tween.
    EXPECT_EQ(log.Count("bad setter"), 1);
    EXPECT_TRUE(failing.IsDone());
}

TEST_F(TweenTest, CompletesAtOnceOrRunsWhileTimeStands) {
    // Passing false skips the callbacks among the steps, so x is missing from the trace, but
    // OnComplete is still called.
    Tweens::Sequence().Append(MoveX(4, 1)).AppendCallback(Note('x')).OnComplete(Note('c')).Complete(false);
    EXPECT_EQ(X(), 4);
    EXPECT_EQ(trace, "c");
    Time::SetScale(0);
    MoveX(9, 1);
    Tweens::MoveY(*node, 3, 1).SetUnscaled();
    Run(1);
    EXPECT_TRUE(Near(node->Position(), {4, 3, 0}));
}

TEST_F(TweenTest, ShapedMotionsSwingOutAndArrive) {
    const std::tuple<std::function<Tween()>, float, Vector3> cases[] = {
        {[&] { return Tweens::PunchPosition(*node, {0, 2, 0}, 1); }, 2, VectorZero},
        {[&] { return Tweens::ShakePosition(*node, 1, {0, 16, 0}, 20, 0); }, 16, VectorZero},
        {[&] { return Tweens::Jump(*node, {5, 0, 0}, 3, 2, 1); }, 3, {5, 0, 0}},
        {[&] { return Tweens::Path(*node, {{5, 4, 0}, {10, 0, 0}}, 1, true); }, 4, {10, 0, 0}}};
    for (const auto& [start, peak, end] : cases) {
        node->SetPosition(VectorZero);
        float highest = 0;
        // The absolute height is tracked because a shake may swing either way. The peak is seen at
        // frames alone, hence the wide tolerance.
        Await(start().OnUpdate([&] { highest = std::max(highest, std::abs(node->Position().y)); }).Await());
        EXPECT_NEAR(highest, peak, 0.1f);
        EXPECT_TRUE(Near(node->Position(), end));
    }
}

// Halfway from 20 towards 340: Shortest turns by -40 and is at 0, Beyond360 turns by 320 and is at
// 180, and LocalAxisAdd adds the 340 itself and is at 190.
TEST_F(TweenTest, RotationModes) {
    for (const auto& [mode, yaw] :
         {std::pair{RotateMode::Shortest, 0}, {RotateMode::Beyond360, 180}, {RotateMode::LocalAxisAdd, 190}}) {
        node->SetEulerAngles({0, 20, 0});
        const Tween tween = Tweens::Rotate(*node, {0, 340, 0}, 1, mode).SetEase(Ease::Linear);
        Run(0.5f);
        EXPECT_LT(Angle(node->Rotation(), Euler(0, static_cast<float>(yaw), 0)), 0.01f);
        // Half of the turn is still to run and would pull against the next case on the same node.
        tween.Kill();
    }
}

} // namespace Engine
