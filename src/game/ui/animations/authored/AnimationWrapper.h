#pragma once

#include "engine/animation/ClipPlayer.h"
#include "game/ui/animations/ComponentAnimation.h"
#include "game/ui/animations/OtherTarget.h"

namespace Vostrelin {

/// Plays one clip for each direction on a ClipPlayer. A play always ends normally; a failure that cut it short is
/// logged, while a cancellation is how its owner stops it, and is not.
class AnimationWrapper : public ComponentAnimation<ClipPlayer> {
public:
    Task<> Forward(CancellationToken token) override { return Play(_forwardClip, token); }
    Task<> Backward(CancellationToken token) override { return Play(_backwardClip, token); }

    Task<> Stop() override {
        if (_reference) _reference->Stop();
        return {};
    }

    void Skip(AnimationState state) override {
        const Asset<AnimationClip>& clip = state == AnimationState::Forward ? _forwardClip : _backwardClip;
        if (!_reference || state == AnimationState::Stop || !clip) return;
        _reference->Play(clip, clip->length);
        _reference->Evaluate(0);
    }

    void Describe(Fields& f) override {
        ComponentAnimation::Describe(f);
        f.Optional("_forwardClip", _forwardClip);
        f.Optional("_backwardClip", _backwardClip);
    }

private:
    Task<> Play(Asset<AnimationClip> clip, CancellationToken token) {
        if (!clip || !_reference) co_return;
        const Outcome<> played = co_await PlayThrough(clip, token).Settled();
        if (played.Failed()) Log::Exception(played.Error());
        // A clip that has run its length still has its last pose to show, and then ends by itself.
        if (_reference && _reference->clip == clip && (clip->loop || !played.Succeeded())) _reference->Stop();
    }

    Task<> PlayThrough(Asset<AnimationClip> clip, CancellationToken token) {
        _reference->Play(clip);
        co_await Delay(clip->length, token);
    }

    Asset<AnimationClip> _forwardClip;
    Asset<AnimationClip> _backwardClip;
};

using AnimationOtherWrapper = OtherTarget<AnimationWrapper, "_animation">;

} // namespace Vostrelin
