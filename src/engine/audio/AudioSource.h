#pragma once

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

namespace Engine {

/// A sound that belongs to a node: it follows the node, and stops when the node is disabled.
/// Volume and pitch may be changed while it plays.
class AudioSource : public Component {
public:
    std::string sound;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnEnable = false;
    /// Full volume within this distance of the camera; 0 is heard everywhere alike.
    float range = 0;

    /// Starts `sound` again from its beginning.
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing.IsPlaying(); }
    /// Plays another sound here, on top of whatever is playing.
    void PlayOneShot(std::string_view id, float volumeScale = 1);

    void Describe(Fields& f) override;

private:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override { Stop(); }
    SoundOptions Options() const;

    SoundHandle _playing;
};

} // namespace Engine
