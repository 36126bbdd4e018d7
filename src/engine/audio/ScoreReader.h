#pragma once

#include "engine/audio/Synth.h"

namespace Engine {

class Reader;

/// Reads a sound (a list of lines) or a piece of music (an object). `docs/content.md` has both formats.
Score ReadScore(const Reader& recipe);

} // namespace Engine
