#pragma once

#include "engine/audio/Mixer.h"

#include <memory>

namespace Engine {

/// The sound card, playing a mixer for as long as it lives.
class AudioDevice {
public:
    /// Null when there is no usable device.
    static std::unique_ptr<AudioDevice> Open();
    ~AudioDevice();

    Mixer& GetMixer() { return _mixer; }

private:
    AudioDevice() = default;

    Mixer _mixer;
    uint32_t _id = 0;
};

} // namespace Engine
