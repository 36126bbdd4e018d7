/*
 * Fits a plate to a name by measuring the text at full font size; an empty name hides the badge.
 */
#include "game/ui/widgets/CityNameBadge.h"

namespace Vostrelin {

REGISTER_COMPONENT(CityNameBadge);

void CityNameBadge::Describe(Fields& f) {
    f("_plate", _plate);
    f("_text", _text);
    f("_fontSize", _fontSize);
    f("_minWidth", _minWidth);
    f("_maxWidth", _maxWidth);
}

void CityNameBadge::SetText(const std::string& cityName) {
    GetNode().SetActive(!cityName.empty());
    if (cityName.empty()) return;

    _text->SetAutoSize(false);
    // Undoes the shrinking left by an earlier long name, so the measurement starts from the full
    // size.
    _text->SetFontSize(_fontSize);
    _text->SetText(cityName);
    const float width = _text->PreferredWidth();
    const float margins = _text->Margin().left + _text->Margin().right;
    // Margins do not shrink with the font, so they are left out of the ratio. At size 60 and
    // maximum 320, a width of 620 with margins of 20 gives 60 * 300 / 600 = 30.
    if (width > _maxWidth)
        _text->SetFontSize(_fontSize * std::max(0.0f, _maxWidth - margins) / std::max(1.0f, width - margins));
    _plate->SetSizeAlong(0, Clamp(width, _minWidth, _maxWidth));
}

} // namespace Vostrelin
