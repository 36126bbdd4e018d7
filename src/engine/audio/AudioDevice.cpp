#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <dlfcn.h>

namespace Engine {
namespace {

/// The sound library that the device may load prints every step of a failed search for a card to the terminal.
/// Loaded first, it keeps that to itself; the game says in one line that it plays silently.
void IgnoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

void QuietenSoundLibrary() {
    using Handler = decltype(&IgnoreSoundLibraryError);
    static void* const library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return;
    if (const auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler")))
        setHandler(&IgnoreSoundLibraryError);
}

std::unique_ptr<AudioDevice> Silent() {
    Log::Info("[Audio] No sound device: the game plays silently ({}).", SDL_GetError());
    return nullptr;
}

} // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open() {
    QuietenSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Silent();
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
    if (device->_id == 0) return Silent();
    SDL_PauseAudioDevice(device->_id, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    if (_id != 0) SDL_CloseAudioDevice(_id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace Engine
