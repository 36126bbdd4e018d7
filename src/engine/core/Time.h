#pragma once

#include <cstdint>

/// The current runtime's frame time, in seconds.
namespace Engine::Time {

/// Scaled game time at the start of the frame; inside a physics step, that step's time.
float Now();
/// Scaled length of the frame; inside a physics step, the step's length.
float DeltaTime();
float UnscaledNow();
float UnscaledDeltaTime();
/// Time since the runtime started, read from the clock at this instant.
double RealtimeSinceStartup();
int64_t FrameCount();

/// May be 0: physics stops, while input, unscaled waits and unscaled tweens go on.
float Scale();
void SetScale(float scale);

/// Time of the latest physics step.
float FixedNow();
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
bool InPhysicsStep();
/// How far the frame lies between the latest physics step and the next, from 0 to 1.
float PhysicsInterpolation();

/// The catch-up limit: game time advances by no more than this in one frame.
float MaximumDeltaTime();
void SetMaximumDeltaTime(float seconds);

} // namespace Engine::Time
