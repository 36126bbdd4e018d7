#pragma once

#include "engine/animation/ClipDriver.h"

namespace Engine {

/// Plays one clip at a time. When the clip ends or is stopped, the nodes stay as they are and are free for others to
/// move.
class ClipPlayer : public ClipDriver {
public:
    Asset<AnimationClip> clip;
    bool autoPlay = true; ///< Starts the clip whenever the player is enabled.

    /// Starts `clip`, if there is one, that many seconds in.
    void Play(float fromSeconds = 0);
    void Play(Asset<AnimationClip> newClip, float fromSeconds = 0);
    void Stop() { _playing = false; }
    bool IsPlaying() const { return _playing; }

    void Describe(Fields& f) override;

private:
    bool Step(float seconds) override;
    void OnCreate() override;
    void OnEnable() override;

    double _plays = 0;
    bool _playing = false;
};

} // namespace Engine
