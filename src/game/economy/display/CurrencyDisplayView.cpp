#include "game/economy/display/CurrencyDisplayView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/text/PriceFormatterUtility.h"

namespace Vostrelin {

REGISTER_COMPONENT(CurrencyDisplayView);

void CurrencyDisplayView::Describe(Fields& f) {
    f.Optional("_balanceText", _balanceText);
    f.Optional("_icon", _icon);
}

void CurrencyDisplayView::SetBalance(double balance) {
    if (_balanceText) _balanceText->SetText(PriceFormatterUtility::ToKiloFormat(balance));
}

void CurrencyDisplayView::SetIcon(const Sprite& sprite) {
    if (!_icon) return;
    // One picture swapped for another keeps the image as it was, also when it was switched off by hand.
    const bool hadSprite = static_cast<bool>(_icon->GetSprite());
    _icon->SetSprite(sprite);
    if (!sprite || !hadSprite) _icon->SetEnabled(static_cast<bool>(sprite));
}

Node& CurrencyDisplayView::IconTransform() const {
    return _icon ? _icon->GetNode() : GetNode();
}

} // namespace Vostrelin
