/*
 * Turns conditions into tasks that the Scheduler polls. Waits on time or a condition go through
 * WaitUntil into the task phase, while Next ends at the next run of a given phase. WhenAll and
 * WhenAny poll nothing: they make a bare TaskState and let callbacks on the given tasks end it,
 * where the first end counts and later ones change nothing.
 */
#include "engine/async/Waits.h"

#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

/// A frame's length is no exact binary fraction; without this a delay of whole frames could last one more.
constexpr double TimeTolerance = 1e-5;

Task<> Next(Phase phase, CancellationToken ct) {
    return GetSystem<Scheduler>().Add(phase, [] { return true; }, std::move(ct));
}

std::function<bool()> RealtimeElapsed(double seconds) {
    return
        [due = Time::RealtimeSinceStartup() + seconds - TimeTolerance] { return Time::RealtimeSinceStartup() >= due; };
}

/// Calls `onDone` with each task's index and state as it ends; a task without state counts as succeeded.
void WhenEachDone(const std::vector<Task<>>& tasks, const std::function<void(int, Detail::TaskState*)>& onDone) {
    for (int index = 0; const Task<>& task : tasks) {
        Detail::TaskState* state = task.State().get();
        // A task that has already ended calls back right here, so in WhenAny the lowest index wins
        // among those. `state` is raw because the callback is stored in it.
        if (state)
            state->WhenDone([=] { onDone(index, state); });
        else
            onDone(index, nullptr);
        ++index;
    }
}

bool Succeeded(const Detail::TaskState* state) {
    return !state || state->Status() == TaskStatus::Succeeded;
}

} // namespace

Task<> Yield(CancellationToken ct) {
    return Next(Phase::Tasks, std::move(ct));
}
Task<> NextFrame(CancellationToken ct) {
    return DelayFrames(1, std::move(ct));
}
Task<> NextPhysicsStep(CancellationToken ct) {
    return Next(Phase::AfterPhysics, std::move(ct));
}
Task<> AfterLateUpdate(CancellationToken ct) {
    return Next(Phase::AfterLateUpdate, std::move(ct));
}
Task<> EndOfFrame(CancellationToken ct) {
    return Next(Phase::EndOfFrame, std::move(ct));
}

Task<> DelayFrames(int frames, CancellationToken ct) {
    // Called at frame 7 with 1, `due` is 8, so a task phase still to come in frame 7 ends a Yield
    // but not this.
    return WaitUntil([due = Time::FrameCount() + frames] { return Time::FrameCount() >= due; }, std::move(ct));
}

Task<> Delay(double seconds, CancellationToken ct) {
    const FrameTime& time = Runtime::Current().Time();
    // `time` is captured by reference so that each poll reads the current `now`. From 10, a delay
    // of 0.5 is due at 10.49999.
    return WaitUntil([&time, due = time.now + seconds - TimeTolerance] { return time.now >= due; }, std::move(ct));
}

Task<> DelayRealtime(double seconds, CancellationToken ct) {
    return WaitUntil(RealtimeElapsed(seconds), std::move(ct));
}

Task<> WaitUntil(std::function<bool()> condition, CancellationToken ct) {
    return GetSystem<Scheduler>().Add(Phase::Tasks, std::move(condition), std::move(ct));
}

Task<> WaitWhile(std::function<bool()> condition, CancellationToken ct) {
    return WaitUntil([condition = std::move(condition)] { return !condition(); }, std::move(ct));
}

Task<bool> WaitUntilOrTimeout(std::function<bool()> condition, double seconds, CancellationToken ct) {
    const auto timedOut = RealtimeElapsed(seconds);
    bool held = false;
    // The condition is tested before the clock, so it still wins in the poll where time runs out.
    co_await WaitUntil([&] { return (held = condition()) || timedOut(); }, ct);
    co_return held;
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    // Without tasks no callback would ever end the wait.
    if (tasks.empty()) return {};
    auto all = Detail::TaskState::Make();
    // The counter is shared because each callback holds its own copy of this lambda. Only the
    // first failure is mirrored; later ones stay unobserved here.
    WhenEachDone(tasks, [all, left = std::make_shared<size_t>(tasks.size())](int, Detail::TaskState* state) {
        if (!Succeeded(state))
            all->Mirror(*state);
        else if (--*left == 0)
            all->Succeed(nullptr);
    });
    return Task<>(Detail::TaskBase(all));
}

Task<int> WhenAny(std::vector<Task<>> tasks) {
    auto any = Detail::TaskState::Make();
    WhenEachDone(tasks, [any](int index, Detail::TaskState* state) {
        if (Succeeded(state))
            any->Succeed(std::make_shared<int>(index));
        else
            any->Mirror(*state);
    });
    return Task<int>(Detail::TaskBase(any));
}

Task<bool> WithTimeout(Task<> task, double seconds, CancellationToken ct) {
    // Linked to `ct`, so the caller's cancellation ends the delay and leaves the co_await as
    // Cancelled, not as false.
    auto timer = CancellationSource::Linked({ct});
    const int first = co_await WhenAny({task, DelayRealtime(seconds, timer.Token())});
    // When the task won, this spares the delay from being polled until its time is up.
    timer.Cancel();
    co_return first == 0;
}

} // namespace Engine
