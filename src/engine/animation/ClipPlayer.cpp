/*
 * Plays a single clip on top of ClipDriver, keeping the position as a count of plays that Step
 * advances until the clip ends.
 */
#include "engine/animation/ClipPlayer.h"

namespace Engine {

REGISTER_COMPONENT(ClipPlayer);

void ClipPlayer::Play(float fromSeconds) {
    _playing = static_cast<bool>(clip);
    // Turns seconds into plays: 1 second into a clip of 4 seconds is 0.25.
    if (clip) _plays = fromSeconds / clip->length;
}

void ClipPlayer::Play(Asset<AnimationClip> newClip, float fromSeconds) {
    clip = std::move(newClip);
    Play(fromSeconds);
}

void ClipPlayer::Describe(Fields& f) {
    ClipDriver::Describe(f);
    f.Optional("clip", clip);
    f("autoPlay", autoPlay);
}

bool ClipPlayer::Step(float seconds) {
    if (!_playing || !clip) return false;
    const double before = std::exchange(_plays, _plays + seconds / clip->length);
    PassEvents(*clip, {before, _plays});
    Mix(clip, _plays, 1);
    // Exactly 1 still counts as playing. PassEvents excludes the end of a stretch, so an event at
    // the very end needs one more step to be queued.
    _playing = clip->loop || _plays <= 1;
    return true;
}

void ClipPlayer::OnCreate() {
    if (clip) Bind(clip);
}

void ClipPlayer::OnEnable() {
    ClipDriver::OnEnable();
    if (autoPlay) Play();
}

} // namespace Engine
