#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Turns a control grey and back exactly, and shakes it when a locked control is tapped.
class GreyedOutLook : public Component {
public:
    void SetGreyed(bool greyed);
    bool IsGreyed() const { return _greyed; }
    void Shake();

    void Describe(Fields& f) override;

private:
    struct Original {
        Ref<Graphic> graphic;
        Color color;
        float greyscale;
    };

    void Grey(Graphic& graphic);
    void Restore();

    /// Its own node when empty.
    Ref<Node> _content;
    /// A picture that shows exactly while greyed, and keeps its colours.
    Ref<Node> _lock;
    float _textBrightness = 0.85f;

    std::vector<Original> _originals;
    Tween _shake;
    bool _greyed = false;
};

} // namespace Vostrelin
