/*
 * Gives access to the current runtime's one frame-time record, which is looked up afresh on each
 * call. Now and DeltaTime switch to the fixed values during a physics step, so the same game code
 * can run in either place.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

#include <algorithm>

namespace Engine::Time {
namespace {

FrameTime& State() {
    return Runtime::Current().Time();
}

} // namespace

float Now() {
    return static_cast<float>(InPhysicsStep() ? State().fixedNow : State().now);
}
float DeltaTime() {
    return InPhysicsStep() ? State().fixedDelta : State().delta;
}
float UnscaledNow() {
    return static_cast<float>(State().unscaledNow);
}
float UnscaledDeltaTime() {
    return State().unscaledDelta;
}
double RealtimeSinceStartup() {
    return Runtime::Current().SecondsSinceStart();
}
int64_t FrameCount() {
    return State().frameCount;
}

float Scale() {
    return State().scale;
}
void SetScale(float scale) {
    State().scale = std::max(scale, 0.0f);
}

float FixedNow() {
    return static_cast<float>(State().fixedNow);
}
float FixedDeltaTime() {
    return State().fixedDelta;
}
bool InPhysicsStep() {
    return State().inPhysicsStep;
}

void SetFixedDeltaTime(float seconds) {
    constexpr float ShortestStep = 0.0001f;
    // PhysicsInterpolation divides by this value, so it must stay above zero.
    State().fixedDelta = std::max(seconds, ShortestStep);
}

float PhysicsInterpolation() {
    const FrameTime& time = State();
    // With a step of 0.02, a frame at 1.03 after a step at 1.02 gives 0.5.
    return std::clamp(static_cast<float>(time.now - time.fixedNow) / time.fixedDelta, 0.0f, 1.0f);
}

float MaximumDeltaTime() {
    return State().maximumDelta;
}
void SetMaximumDeltaTime(float seconds) {
    // Compares with the step length of this moment, so set a longer step first.
    State().maximumDelta = std::max(seconds, State().fixedDelta);
}

} // namespace Engine::Time
