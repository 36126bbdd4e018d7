#pragma once

#include "engine/audio/Audio.h"

namespace Vostrelin {

/// The pig's voice and noises.
class PigSound {
public:
    void PlayCustomSound(std::string_view sound) const { Engine::Audio::Play(sound); }
};

} // namespace Vostrelin
