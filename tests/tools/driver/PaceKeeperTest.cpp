#include "tools/driver/PaceKeeper.h"

#include "tests/support/EngineTest.h"

#include <chrono>
#include <thread>

namespace Tools {
namespace {

class KeepingPace : public Engine::EngineTest {
protected:
    KeepingPace() { runtime.Get<PaceKeeper>(); }

    /// The machine's seconds that running the runtime for so many of its own takes.
    double MachineSecondsToRun(double seconds) {
        const auto start = std::chrono::steady_clock::now();
        runtime.RunFor(seconds);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    /// The machine's seconds since just before the keeper was made, which a loaded machine may take long to reach
    /// the first frame from.
    double MachineSecondsSinceMade() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _made).count();
    }

private:
    std::chrono::steady_clock::time_point _made = std::chrono::steady_clock::now();
};

TEST_F(KeepingPace, FramesWaitForTheMachinesClockButAJumpDoesNot) {
    // Sixty cheap frames would take a few milliseconds on their own.
    runtime.RunFor(0.4);
    EXPECT_GE(MachineSecondsSinceMade(), 0.39);
    const double before = runtime.Clock().Seconds();
    runtime.Clock().Advance(3600);
    EXPECT_LT(MachineSecondsToRun(0.1), 30) << "the hour that was skipped is not waited for";
    EXPECT_NEAR(runtime.Clock().Seconds() - before, 3600.1, 0.05);
}

TEST_F(KeepingPace, FramesBehindTheMachinesClockCatchUpAndThenWaitAgain) {
    runtime.RunFor(0.1);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // 2 s behind: the first 2 s of frames run at once, the last 0.5 s wait for the machine.
    const double taken = MachineSecondsToRun(2.5);
    EXPECT_GE(MachineSecondsSinceMade(), 2.59);
    EXPECT_LT(taken, 1.5);
}

TEST_F(KeepingPace, AStandstillLongerThanACatchUpMakesTheClockJumpAsAGamesOwnDoes) {
    runtime.RunFor(0.1);
    const double before = runtime.Time().unscaledNow;
    std::this_thread::sleep_for(std::chrono::duration<double>(PaceKeeper::MaxCatchUpSeconds + 1));
    // The frame that ends the standstill finds it, and the next one sees the time lost in one step.
    runtime.RunFrame();
    runtime.RunFrame();
    EXPECT_GT(runtime.Time().unscaledDelta, PaceKeeper::MaxCatchUpSeconds);
    EXPECT_NEAR(runtime.Time().unscaledNow - before, PaceKeeper::MaxCatchUpSeconds + 1, 0.5);
    EXPECT_GE(MachineSecondsSinceMade(), PaceKeeper::MaxCatchUpSeconds + 1.09);
    // It then keeps to the machine's time again rather than running ahead of it.
    const double taken = MachineSecondsToRun(0.5);
    EXPECT_GT(taken, 0.4);
}

} // namespace
} // namespace Tools
