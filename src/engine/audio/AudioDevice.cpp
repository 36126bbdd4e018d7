#include "engine/audio/AudioDevice.h"

#include <SDL.h>

namespace Engine {

std::unique_ptr<AudioDevice> AudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    std::unique_ptr<AudioDevice> device(new AudioDevice);
    SDL_AudioSpec format{};
    format.freq = SampleRate;
    format.format = AUDIO_F32SYS;
    format.channels = 2;
    format.samples = 512;
    format.userdata = &device->_mixer;
    format.callback = [](void* mixer, Uint8* buffer, int bytes) {
        static_cast<Mixer*>(mixer)->Mix({reinterpret_cast<float*>(buffer), size_t(bytes) / sizeof(float)});
    };
    device->_id = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (device->_id == 0) return nullptr;
    SDL_PauseAudioDevice(device->_id, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    if (_id != 0) SDL_CloseAudioDevice(_id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace Engine
