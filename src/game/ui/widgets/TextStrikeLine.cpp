#include "game/ui/widgets/TextStrikeLine.h"

#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(TextStrikeLine);

void TextStrikeLine::Describe(Fields& f) {
    f("_text", _text);
    f("_overhang", _overhang);
    f("_heightRatio", _heightRatio);
    f("_thickness", _thickness);
}

void TextStrikeLine::OnCreate() {
    _text->changed.Subscribe(this, [this] { _dirty = true; });
}

void TextStrikeLine::LateUpdate() {
    if (std::exchange(_dirty, false) && _text) Fit();
}

void TextStrikeLine::Fit() {
    constexpr Vector2 Centre{0.5f, 0.5f};
    UiRect& rect = GetRect();
    rect.SetAnchors(Centre, Centre);
    rect.SetPivot(Centre);

    Vector2 min{Infinity}, max{-Infinity};
    for (const PlacedCharacter& character : _text->GetLayout().characters) {
        if (!character.visible) continue;
        min = glm::min(min, character.min);
        max = glm::max(max, character.max);
    }
    if (min.x > max.x || GetNode().Parent() != &_text->GetNode()) return rect.SetSizeDelta({0, 0});

    const Rect ink = Rect::FromMinMax(min, max);
    rect.SetAnchoredPosition(ink.PointAt({0.5f, Clamp01(_heightRatio)}) - _text->GetRect().LocalRect().Center());
    rect.SetSizeDelta({ink.width + 2 * _overhang, _thickness});
}

} // namespace Vostrelin
