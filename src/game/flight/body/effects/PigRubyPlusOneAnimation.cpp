#include "game/flight/body/effects/PigRubyPlusOneAnimation.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace Vostrelin {

REGISTER_COMPONENT(PigRubyPlusOneAnimation);

void PigRubyPlusOneAnimation::Describe(Fields& f) {
    f("_text", _text);
    f("_animation", _animation);
    f("_spriteRenderer", _spriteRenderer);
}

void PigRubyPlusOneAnimation::Play(const Sprite& sprite) {
    _text->SetText(PlusOneText);
    if (sprite) _spriteRenderer->sprite = sprite;
    _animation->Play();
}

} // namespace Vostrelin
