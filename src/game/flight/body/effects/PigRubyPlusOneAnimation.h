#pragma once

#include "game/common/Game.h"

namespace Engine {
class ClipPlayer;
class Sprite;
class SpriteRenderer;
class Text;
} // namespace Engine

namespace Vostrelin {

/// The "+1" that pops up over the pig when a collectible reaches it.
class PigRubyPlusOneAnimation final : public Component {
public:
    static constexpr const char* PlusOneText = "+1";

    void Play(const Sprite& sprite);
    void Describe(Fields& f) override;

private:
    Ref<Text> _text;
    Ref<ClipPlayer> _animation;
    Ref<SpriteRenderer> _spriteRenderer;
};

} // namespace Vostrelin
