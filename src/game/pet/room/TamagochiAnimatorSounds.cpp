/*
 * Plays a sound when the animator on the same node raises a clip event of the right name, and
 * listens only while the component is enabled.
 */
#include "game/pet/room/TamagochiAnimatorSounds.h"

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiAnimatorSounds);

void TamagochiAnimatorSounds::OnEnable() {
    if (Animator* animator = GetNode().Get<Animator>())
        animator->ClipEventRaised.Subscribe(this, &TamagochiAnimatorSounds::OnClipEvent);
}

void TamagochiAnimatorSounds::OnDisable() {
    // The animator is looked up anew, so one that is gone by now is skipped.
    if (Animator* animator = GetNode().Get<Animator>()) animator->ClipEventRaised.Unsubscribe(this);
}

void TamagochiAnimatorSounds::OnClipEvent(const ClipEvent& event) {
    if (event.name == BurpEvent) PlayBurp();
}

void TamagochiAnimatorSounds::PlayBurp() {
    Audio::Play("PigBurp");
}

} // namespace Vostrelin
