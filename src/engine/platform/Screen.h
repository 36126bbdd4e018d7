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

/// For the window and for tests. The size starts as 540 by 960.
void SetSize(int width, int height);

} // namespace Engine::Screen
