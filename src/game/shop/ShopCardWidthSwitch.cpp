/*
 * Swaps a shop card between two layouts by comparing its current width with a threshold. OnCreate
 * copies the rectangles' original layout as the narrow one, and Refresh, run in each LateUpdate,
 * applies one of the two sets when the answer changes.
 */
#include "game/shop/ShopCardWidthSwitch.h"

namespace Vostrelin {

REGISTER_COMPONENT(ShopCardWidthSwitch);

void WideRect::Describe(Fields& f) {
    f("Rect", Rect);
    f.Optional("AnchorMin", AnchorMin);
    f.Optional("AnchorMax", AnchorMax);
    f.Optional("OffsetMin", OffsetMin);
    f.Optional("OffsetMax", OffsetMax);
}

void WideRect::ApplyTo() const {
    if (!Rect) return;
    Rect->SetAnchorMin(AnchorMin);
    Rect->SetAnchorMax(AnchorMax);
    Rect->SetOffsetMin(OffsetMin);
    Rect->SetOffsetMax(OffsetMax);
}

void ShopCardWidthSwitch::Describe(Fields& f) {
    f.Optional("_narrow", _narrow);
    f.Optional("_wide", _wide);
    f.Optional("_wideFrom", _wideFrom);
    f.Optional("_wideRects", _wideRects);
    f.Optional("_rect", _rect);
}

void ShopCardWidthSwitch::OnCreate() {
    if (!_rect) _rect = Ref<UiRect>(UiRect::Of(GetNode()));
    // The copy has to be taken before the first Refresh, which may overwrite these same rectangles
    // with the wide values.
    _narrowRects.clear();
    for (const WideRect& wide : _wideRects) {
        WideRect& narrow = _narrowRects.emplace_back(WideRect{.Rect = wide.Rect});
        if (!wide.Rect) continue;
        narrow.AnchorMin = wide.Rect->AnchorMin();
        narrow.AnchorMax = wide.Rect->AnchorMax();
        narrow.OffsetMin = wide.Rect->OffsetMin();
        narrow.OffsetMax = wide.Rect->OffsetMax();
    }
}

void ShopCardWidthSwitch::Refresh() {
    if (!_rect) return;
    const bool wide = _rect->Width() >= _wideFrom;
    // _isWide starts empty and equals neither answer, so the first Refresh always applies a
    // layout. With the default threshold, 330 gives wide and 329 narrow.
    if (_isWide == wide) return;
    _isWide = wide;
    if (_narrow) _narrow->SetActive(!wide);
    if (_wide) _wide->SetActive(wide);
    for (const WideRect& entry : wide ? _wideRects : _narrowRects)
        entry.ApplyTo();
}

} // namespace Vostrelin
