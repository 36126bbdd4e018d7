#pragma once

#include "engine/async/Task.h"

#include <functional>
#include <vector>

// Waits on the frame loop. Each looks at its token when it is next due, so a cancelled flow stops in the next
// frame, never inside `Cancel`. A token that is already cancelled ends the wait at once.
namespace Engine {

/// The next task phase, which is still this frame's when called from input or `Update`.
Task<> Yield(CancellationToken ct = {});
/// The task phase of a later frame.
Task<> NextFrame(CancellationToken ct = {});
Task<> DelayFrames(int frames, CancellationToken ct = {});
/// Right after the next physics step.
Task<> NextPhysicsStep(CancellationToken ct = {});
Task<> AfterLateUpdate(CancellationToken ct = {});
/// After drawing, before destroyed objects go away.
Task<> EndOfFrame(CancellationToken ct = {});

/// Seconds of scaled game time.
Task<> Delay(double seconds, CancellationToken ct = {});
/// Seconds of real time, whatever the time scale.
Task<> DelayRealtime(double seconds, CancellationToken ct = {});

/// Tests once in every task phase, the first time in the next one.
Task<> WaitUntil(std::function<bool()> condition, CancellationToken ct = {});
Task<> WaitWhile(std::function<bool()> condition, CancellationToken ct = {});
/// Like `WaitUntil`, but gives up with false after that much real time.
Task<bool> WaitUntilOrTimeout(std::function<bool()> condition, double seconds, CancellationToken ct = {});

/// Ends when all have succeeded, or as the first that fails or is cancelled.
Task<> WhenAll(std::vector<Task<>> tasks);
/// Ends as the first task to end does, with its index. The others run on.
Task<int> WhenAny(std::vector<Task<>> tasks);
/// True when the task succeeded within that much real time, false when time ran out; it then runs on.
Task<bool> WithTimeout(Task<> task, double seconds, CancellationToken ct = {});

} // namespace Engine
