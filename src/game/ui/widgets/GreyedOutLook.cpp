/*
 * Greys the graphics under a node and later puts back the values they had. Each one's colour and
 * greyscale are saved on the way in and used up on the way out.
 */
#include "game/ui/widgets/GreyedOutLook.h"

#include "engine/animation/Tweens.h"
#include "engine/ui/Text.h"

namespace Vostrelin {

REGISTER_COMPONENT(GreyedOutLook);

void GreyedOutLook::Describe(Fields& f) {
    f.Optional("_content", _content);
    f.Optional("_lock", _lock);
    f("_textBrightness", _textBrightness);
}

void GreyedOutLook::SetGreyed(bool greyed) {
    // A repeated call must stop here: greying twice would save the grey values as originals.
    if (std::exchange(_greyed, greyed) == greyed) return;
    if (_lock) _lock->SetActive(greyed);
    if (!greyed) return Restore();
    for (Graphic* graphic : (_content ? *_content : GetNode()).GetAllInChildren<Graphic>(Search::IncludeInactive))
        if (!_lock || !graphic->GetNode().IsChildOf(*_lock)) Grey(*graphic);
}

void GreyedOutLook::Grey(Graphic& graphic) {
    const Color color = graphic.GetColor();
    _originals.push_back({graphic, color, graphic.Greyscale()});
    graphic.SetGreyscale(1);
    // Text is also recoloured: white has a grey level of 1, so at 0.85 brightness it becomes 0.85
    // grey with its alpha kept.
    if (dynamic_cast<Text*>(&graphic))
        graphic.SetColor((Color::White * (color.Grayscale() * _textBrightness)).WithAlpha(color.a));
}

void GreyedOutLook::Restore() {
    for (const Original& original : std::exchange(_originals, {})) {
        // A graphic may have been destroyed while the control was grey.
        if (!original.graphic) continue;
        original.graphic->SetGreyscale(original.greyscale);
        if (original.graphic.As<Text>()) original.graphic->SetColor(original.color);
    }
}

void GreyedOutLook::Shake() {
    constexpr float Seconds = 0.4f;
    constexpr Vector3 Strength{16, 0, 0};
    constexpr int Vibrato = 20;
    _shake.Complete();
    _shake = Tweens::ShakePosition(GetNode(), Seconds, Strength, Vibrato, 0).SetUnscaled();
}

} // namespace Vostrelin
