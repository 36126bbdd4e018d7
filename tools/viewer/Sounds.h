#pragma once

#include <filesystem>
#include <string>

namespace Tools {

/// Whether the path names sounds: "sounds", a document under it, or "sounds/ID" for one.
bool IsSoundPath(const std::string& path);

/// Plays the sounds through the synthesiser and the mixer as the game would, at full volume, and prints their levels.
/// One sound is written to `out` as a WAV file, or as its spectrogram when `out` ends in ".png"; several go into the
/// folder `out`, both ways. A loop is written twice round, so that its seam can be heard.
void RenderSounds(const std::string& path, const std::filesystem::path& out);

} // namespace Tools
