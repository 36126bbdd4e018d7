#pragma once

#include "game/common/Game.h"

namespace Engine {
class Text;
}

namespace Vostrelin {

/// A text followed by dots that come one by one while the component is enabled, as in "match starting...". The dots
/// not yet shown are drawn clear, so that the text keeps its width.
class TextDotsAnimation final : public Component {
public:
    static constexpr int MaxDots = 3;

    /// Trailing dots of the text are dropped: the animation draws its own.
    void SetText(std::string_view text);

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnEnable() override { _dots = -1; }
    void Update() override;

    Ref<Text> _text;
    float _stepSeconds = 0.4f;
    std::optional<std::string> _baseText;
    /// -1 until the text is drawn again.
    int _dots = -1;
};

} // namespace Vostrelin
