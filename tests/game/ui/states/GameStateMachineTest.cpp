/*
 * Checks what overlapping, waiting and failing state changes do to the machine's current state,
 * its target and the lock. Slow makes each change last long enough for a test to act in the middle
 * of it, and the constructor of States registers the states before a test asks for one.
 */
#include "tests/game/ui/UiFixture.h"

namespace Vostrelin {
namespace {

/// Takes a second to enter and a second to leave.
struct Slow : IGameState {
    Task<> EnterAsync(CancellationToken ct) override { return Delay(1, ct); }
    Task<> ExitAsync(CancellationToken ct) override { return Delay(1, ct); }
};
struct First : Slow {};
struct Second : Slow {};
struct Broken : Slow {
    // Throws from the call itself, so the machine meets the exception before it has a task to wait
    // for.
    Task<> EnterAsync(CancellationToken) override { throw std::runtime_error("no floor"); }
};

class States : public UiFixture {
protected:
    States() {
        services.Singleton<First>().As<IGameState>();
        services.Singleton<Second>().As<IGameState>();
        services.Singleton<Broken>().As<IGameState>();
    }
};

TEST_F(States, ASupersededEntryLeavesItsSuccessorBusy) {
    // Neither task is awaited yet, so the second request arrives while First is still entering.
    const Task<> first = Machine().ChangeStateAsync<First>();
    const Task<> second = Machine().ChangeStateAsync<Second>();
    Await(first);
    EXPECT_TRUE(Machine().IsTransitioning() && IsLocked());
    EXPECT_EQ(Machine().TargetStateType(), Type::Of<Second>());
    // Its task is done at once because nothing was started: Second remains the target.
    EXPECT_TRUE(Machine().ChangeStateAsync<Broken>().IsDone()) << "dropped during the exit phase";

    Await(second);
    EXPECT_TRUE(Machine().IsIn<Second>());
    EXPECT_FALSE(IsLocked() || Machine().TargetStateType());
}

TEST_F(States, WaitingForIdleEndsWithTheExitPhase) {
    EXPECT_TRUE(Machine().WaitUntilIdleAsync().IsDone()) << "idle before the first request";
    Await(Machine().ChangeStateAsync<First>());
    const Task<> change = Machine().ChangeStateAsync<Second>();
    const Task<> idle = Machine().WaitUntilIdleAsync();
    EXPECT_FALSE(idle.IsDone()) << "the first state is still being left";
    Await(idle);
    EXPECT_TRUE(Machine().IsIn<Second>());
    EXPECT_FALSE(change.IsDone()) << "the second state is still entering";
    Await(change);
}

TEST_F(States, AFailedEntryIsReportedAndTheMachineGoesOn) {
    EXPECT_THROW(Await(Machine().ChangeStateAsync<Broken>()), std::runtime_error);
    // The exception reaches the caller as well as the log, where it must stand exactly once.
    EXPECT_EQ(log.Count("[FailFreeze] GameStateMachine.ChangeStateAsync(Broken) THREW runtime_error: no floor"), 1);
    Await(Machine().ChangeStateAsync<First>());
    EXPECT_TRUE(Machine().IsIn<First>() && !IsLocked());
}

} // namespace
} // namespace Vostrelin
