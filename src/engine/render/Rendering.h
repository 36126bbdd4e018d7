#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/Gpu.h"
#include "engine/render/RenderSettings.h"

/// The front of the renderer.
namespace Engine::Rendering {

RenderSettings& Settings();
/// Of the frame drawn last.
RenderStats Stats();
/// Draws the game as it stands, at the screen's size. It needs no window, and no frame need have been drawn before.
Bitmap Capture();

} // namespace Engine::Rendering
