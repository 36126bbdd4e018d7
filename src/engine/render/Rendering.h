#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/Gpu.h"
#include "engine/render/RenderSettings.h"

#include <cstdint>

/// The front of the renderer.
namespace Engine::Rendering {

RenderSettings& Settings();
/// Applies one of `QualityLevels()` to the settings. Throws for a level that does not exist.
void SetQualityLevel(int level);
/// Of the display that the game is shown on, in hertz; 0 without one, or when it is not known.
float RefreshRate();
/// The graphics device's own name for itself; empty until the first frame or portrait is drawn.
std::string DeviceName();
/// Of the frame drawn last.
RenderStats Stats();
/// While on, the shader variants that the scene's renderers may need, as they come nearer or fade, those of the sea of
/// fog's pass and those of the finishing pass's blur and colour are drawn one a frame, in frames that made no program
/// of their own, so that none is first compiled in the middle of play: the software rasteriser takes milliseconds for
/// each. Turn it on while a level waits to be played, and off before play.
void Foresee(bool on);
/// The milliseconds that a frame's drawing may have taken and still make one of the programs foreseen: the time a
/// frame gives to getting what is loaded onto the GPU ahead of its use. 8 unless changed; shared by the whole process.
int UploadTimeSliceMs();
/// Clamped to 0 to 1000.
void SetUploadTimeSliceMs(int milliseconds);
/// A count of the shader programs' uses so far, for `DropProgramsUnusedSince`.
std::uint64_t ProgramUses();
/// Drops the programs of the world's surfaces and of the full-screen passes that nothing has drawn with since
/// `ProgramUses` gave `uses`, such as those of a city that a load has replaced: on the software rasteriser each holds
/// up to a megabyte of compiled code. One needed again is made again, and foreseen as at first.
void DropProgramsUnusedSince(std::uint64_t uses);
/// Draws the game as it stands, at the screen's size. It needs no window, and no frame need have been drawn before.
Bitmap Capture();
/// Simulates the next `frames` frames without drawing them, so that the window goes on showing the frame drawn last.
void SkipFrames(int frames);
/// Shows the frame drawn last if it is not shown yet. A frame is shown when the next one starts to draw, so that the
/// rasteriser finishes it while the next is simulated; call this before waiting for the next frame.
void ShowDrawnFrame();

} // namespace Engine::Rendering
