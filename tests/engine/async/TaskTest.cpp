/*
 * Checks the coroutine tasks: who resumes when, how failures and cancellations travel, and how
 * waits follow the clock. Most flows go through Record, whose trace tells a wait that succeeded
 * from one that was unwound. Await drives the runtime until a task ends and rethrows its error,
 * whereas Forget lets a flow run on its own.
 */
#include "engine/async/Waits.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace Engine {
namespace {

using Tasks = EngineTest;
using Trace = std::vector<std::string>;

struct Blinker : Component {
    // The lines after the wait use the component through a plain this, so its memory must last
    // until the flow ends, even once the node is destroyed.
    Task<int> BlinkAsync() {
        co_await Delay(0.1);
        GetNode().SetName("touched after destruction");
        co_return ++blinks;
    }
    int blinks = 0;
};

// A success leaves "resumed" and then "left"; an error or an unwinding leaves "left" alone. The
// name is taken by value because the coroutine may outlive the caller's string.
Task<> Record(Trace* trace, std::string name, Task<> wait) {
    const ScopeExit leave([&] { trace->push_back(name + " left"); });
    co_await wait;
    trace->push_back(name + " resumed");
}

// Waiting a frame first makes the throw come after the caller already holds the task.
Task<int> FailLater() {
    co_await NextFrame();
    throw std::runtime_error("snapped");
}

TEST_F(Tasks, CompletingASourceResumesAllWaitersInlineAndInOrder) {
    Trace trace;
    const CompletionSource<int> source;
    Record(&trace, "a", source.GetTask()).Forget();
    Record(&trace, "b", source.GetTask()).Forget();
    // The waiters run inside this call, the first to its end before the second starts. The first
    // result stands, and a later waiter finds the task already done.
    EXPECT_TRUE(source.TrySetResult(7));
    EXPECT_FALSE(source.TrySetResult(8));
    EXPECT_EQ(trace, (Trace{"a resumed", "a left", "b resumed", "b left"}));
    EXPECT_TRUE(Record(&trace, "late", source.GetTask()).IsDone());
    EXPECT_EQ(source.GetTask().Result(), 7);
}

TEST_F(Tasks, AFlowOutlivesItsDestroyedObject) {
    const Ref<Node> node = Node::Create("Lamp");
    const Ref<Blinker> blinker = node->Add<Blinker>();
    const Task<int> blink = blinker->BlinkAsync();
    node->Destroy();
    // Destruction takes effect with the next frame, so the reference still holds here. After that,
    // access through it throws while the flow carries on to its result.
    EXPECT_TRUE(blinker);
    runtime.RunFrame();
    EXPECT_FALSE(blinker);
    EXPECT_THROW(blinker->blinks = 1, MissingReference);
    EXPECT_EQ(Await(blink), 1);
}

TEST_F(Tasks, AFlowCancelledFromInsideStopsAtItsNextWait) {
    Trace trace;
    auto source = std::make_unique<CancellationSource>();
    // The pointers are passed as arguments, not captured, since a coroutine copies its parameters
    // into its frame but reads captures from the lambda object.
    const auto flow = [](Trace* trace, std::unique_ptr<CancellationSource>* source) -> Task<> {
        const CancellationToken ct = (*source)->Token();
        co_await NextFrame(ct);
        (*source)->Cancel();
        // Cancelling does not interrupt the running flow, and the token goes on working without
        // its source. The next wait sees the cancellation, so "inner resumed" is missing.
        source->reset();
        co_await Record(trace, "inner", Delay(1, ct));
    }(&trace, &source);
    EXPECT_THROW(Await(flow), Cancelled);
    EXPECT_EQ(trace, Trace{"inner left"});
}

TEST_F(Tasks, ShutdownUnwindsPendingFlowsInnermostFirst) {
    Trace trace;
    Record(&trace, "outer", Record(&trace, "inner", CompletionSource<>().GetTask())).Forget();
    // Settled hands the cancellation back as a value instead of throwing, so the loop could go
    // round again. The single "stubborn left" shows that shutdown does not give it another round.
    [](Trace* trace) -> Task<> {
        for (;;)
            co_await Record(trace, "stubborn", Delay(100)).Settled();
    }(&trace)
                            .Forget();
    runtime.Shutdown();
    EXPECT_EQ(trace, (Trace{"inner left", "outer left", "stubborn left"}));
}

TEST_F(Tasks, OnlyAFailureThatNobodySeesIsLogged) {
    EXPECT_THROW(Await(FailLater()), std::runtime_error);
    EXPECT_FALSE(log.Has("snapped"));
    FailLater().Forget();
    runtime.RunFrame();
    EXPECT_EQ(log.Count("snapped"), 1);
}

/// A cancellation is how an owner stops a flow, never a fault: a caller that hands it to the log as it would a failure,
/// as `if (!outcome.Succeeded()) Log::Exception(outcome.Error())` does, leaves no exception there.
TEST_F(Tasks, ACancellationHandedToTheLogLeavesNoException) {
    const auto report = [](Task<> wait) -> Task<> {
        const Outcome<> stopped = co_await wait.Settled();
        if (!stopped.Succeeded()) Log::Exception(stopped.Error());
    };
    CancellationSource source;
    const Task<> reported = report(Delay(1, source.Token()));
    source.Cancel();
    Await(reported);
    EXPECT_FALSE(log.Has("Cancelled"));
    // The counter-check: an ordinary error passed the same way does reach the log.
    Log::Exception(std::make_exception_ptr(std::runtime_error("snapped")));
    EXPECT_EQ(log.Count("snapped"), 1);
}

// Half a real second is 30 frames at 60 a second. At double speed the scaled half second takes 15
// more, which gives 45.
TEST_F(Tasks, TimeScaleZeroHoldsOnlyScaledWaits) {
    Time::SetScale(0);
    const Task<> scaled = Delay(0.5), step = NextPhysicsStep(), real = DelayRealtime(0.5);
    Await(real);
    EXPECT_EQ(Time::FrameCount(), 30);
    EXPECT_FALSE(scaled.IsDone() || step.IsDone());
    Time::SetScale(2);
    Await(WhenAll({scaled, step}));
    EXPECT_EQ(Time::FrameCount(), 45);
}

TEST_F(Tasks, TokensLinkThroughDroppedSourcesAndTimeOut) {
    CancellationSource root;
    // Both linked sources are temporaries, gone after this statement, yet the cancellation must
    // still pass from root to leaf.
    const CancellationToken leaf =
        CancellationSource::Linked({CancellationSource::Linked({root.Token()}).Token()}).Token();
    const CompletionSource<> never;
    const Task<> wait = never.GetTask().WithCancellation(leaf);
    root.CancelAfter(1);
    // The timeout at 0.5 s gives up on the wait without cancelling it. The root then cancels it at
    // 1 s, and the source itself stays open for others.
    EXPECT_FALSE(Await(WithTimeout(wait, 0.5)));
    EXPECT_THROW(Await(wait), Cancelled);
    EXPECT_FALSE(never.IsDone());
    // The result is the index of the task that finished first, here the shorter delay.
    EXPECT_EQ(Await(WhenAny({Delay(2), Delay(1)})), 1);
}

} // namespace
} // namespace Engine
