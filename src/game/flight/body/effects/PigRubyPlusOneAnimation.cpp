/*
 * Plays the pop-up clip after filling in its text and picture; a piece that is not assigned is
 * simply left out.
 */
#include "game/flight/body/effects/PigRubyPlusOneAnimation.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace Vostrelin {

REGISTER_COMPONENT(PigRubyPlusOneAnimation);

void PigRubyPlusOneAnimation::Describe(Fields& f) {
    f.Optional("_text", _text);
    f.Optional("_animation", _animation);
    f.Optional("_spriteRenderer", _spriteRenderer);
}

void PigRubyPlusOneAnimation::Play(const Sprite& sprite) {
    if (_text) _text->SetText(PlusOneText);
    // An empty sprite leaves the former picture in place.
    if (sprite && _spriteRenderer) _spriteRenderer->sprite = sprite;
    if (_animation) _animation->Play();
}

} // namespace Vostrelin
