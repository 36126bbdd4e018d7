/*
 * Lays a line over one box drawn around the visible glyphs of a text. A change of the text just
 * sets a flag, and LateUpdate then fits once, however many changes came in the frame.
 */
#include "game/ui/widgets/TextStrikeLine.h"

namespace Vostrelin {

REGISTER_COMPONENT(TextStrikeLine);

void TextStrikeLine::Describe(Fields& f) {
    f("_text", _text);
    f("_overhang", _overhang);
    f("_heightRatio", _heightRatio);
    f("_thickness", _thickness);
}

void TextStrikeLine::OnEnable() {
    _text->changed.Subscribe(this, [this] { _dirty = true; });
    // Changes made while the line was disabled went unheard, so it is fitted afresh.
    _dirty = true;
}

void TextStrikeLine::OnDisable() {
    if (_text) _text->changed.Unsubscribe(this);
}

void TextStrikeLine::LateUpdate() {
    if (std::exchange(_dirty, false)) Fit();
}

void TextStrikeLine::Fit() {
    if (!_text) return;
    UiRect& line = GetRect();
    line.SetPivot({0.5f, 0.5f});
    line.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    GetNode().SetLocalRotation(Quaternion());
    GetNode().SetLocalScale(VectorOne);

    // The box starts inside out and stays so when no glyph is counted, which the check on x below
    // turns into a line of no size.
    Vector2 min{Infinity}, max{-Infinity};
    const UiRect& text = _text->GetRect();
    if (line.ParentRect() == &text) {
        const std::vector<PlacedCharacter>& characters = _text->GetLayout().characters;
        // A negative limit is raised to 0 before it becomes unsigned, where it would turn huge.
        const auto count = std::min<size_t>(characters.size(), std::max(0, _text->MaxVisibleCharacters()));
        for (size_t i = 0; i < count; ++i)
            if (characters[i].visible) {
                min = glm::min(min, characters[i].min);
                max = glm::max(max, characters[i].max);
            }
    }
    if (min.x > max.x) return line.SetSizeDelta({0, 0});
    const Vector2 centre = text.LocalRect().Center();
    // The anchors sit at the text's centre, so that is subtracted: glyphs from x 10 to 110 around
    // a centre of 50 put the line at 10.
    line.SetAnchoredPosition(
        {(min.x + max.x) / 2 - centre.x, min.y + (max.y - min.y) * Clamp01(_heightRatio) - centre.y});
    line.SetSizeDelta({max.x - min.x + 2 * _overhang, _thickness});
}

} // namespace Vostrelin
