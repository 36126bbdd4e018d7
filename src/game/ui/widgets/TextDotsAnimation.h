#pragma once

#include "game/common/Game.h"

namespace Engine {
class Text;
}

namespace Vostrelin {

/// A text followed by dots that come one by one while the component is enabled, as in "match starting...".
class TextDotsAnimation final : public Component {
public:
    static constexpr int MaxDots = 3;
    static constexpr double DotSeconds = 0.4;

    /// Trailing dots of the text are dropped: the animation draws its own.
    void SetText(std::string_view text);

    void Describe(Fields& f) override;

private:
    void OnEnable() override;
    void Update() override;
    void Show();

    Ref<Text> _text;
    std::string _base;
    int _dots = 0;
    double _nextDot = 0;
};

} // namespace Vostrelin
