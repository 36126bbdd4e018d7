#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"

/// The frame that the game is drawn in, in pixels. In a window wider than 3:4 it is a centred portrait part.
namespace Engine::Screen {

int Width();
int Height();
Vector2 Size();
/// The part that no notch or system bar covers, from the bottom left.
Rect SafeArea();
float Dpi();
/// How bright the whole picture is shown, interface and all, from 0, black, to 1, as drawn; clamped to that.
float Brightness();
void SetBrightness(float brightness);

/// Whether the display may dim and sleep when no one touches it for a while, as the system sets it, or never. The
/// window applies it.
enum class SleepTimeout { SystemSetting, NeverSleep };
SleepTimeout GetSleepTimeout();
void SetSleepTimeout(SleepTimeout timeout);

/// For the window and for tests. The size starts as 540 by 960.
void SetSize(int width, int height);

} // namespace Engine::Screen
