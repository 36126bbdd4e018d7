/*
 * Shows the pack's size, its price and the buy button, and passes the button's click on as an
 * event, so that the controller needs no access to the button. Setup writes the texts and the
 * icon; SetAffordability afterwards changes only the price's colour and the button's images.
 */
#include "game/flight/nitro/NitroPopupView.h"

#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/common/text/TextExtensions.h"
#include "game/ui/widgets/AffordableButtonImages.h"

namespace Vostrelin {

REGISTER_COMPONENT(NitroPopupView);

constexpr Color AffordableColor{1, 1, 1, 1};
// Written as components out of 255, scaled to the range from 0 to 1.
constexpr Color UnaffordableColor{253 / 255.0f, 163 / 255.0f, 138 / 255.0f, 1};

void NitroPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_chargesAmountText", _chargesAmountText);
    f("_buyButton", _buyButton);
    f("_buyButtonImages", _buyButtonImages);
    f.Optional("_currencyIcon", _currencyIcon);
    f("_priceText", _priceText);
}

void NitroPopupView::OnCreate() {
    PopupView::OnCreate();
    _buyButton->clicked.Subscribe(this, [this] { BuyClicked.Raise(); });
}

void NitroPopupView::Setup(const Sprite& currencyIcon, int charges, uint64_t price, bool canAfford) {
    _chargesAmountText->SetText(fmt::format("{0}", charges));
    // The price's sprite is the currency's icon, larger than the digits, which are raised to its middle.
    _priceText->SetSprites({currencyIcon});
    // Sprite 0 is the only entry of the list set just before. For a price of 250 the icon is
    // followed by a space and 250.
    _priceText->SetText(fmt::format("<size=150%><sprite=0><size=100%><voffset=5> {}", price));
    ShowPriceColor(canAfford);
    // The separate icon is optional in the template, so whatever must work without it comes before
    // this return.
    if (!_currencyIcon) return;
    _currencyIcon->SetSprite(currencyIcon);
    // Without a sprite the image is switched off.
    _currencyIcon->SetEnabled(static_cast<bool>(currencyIcon));
}

void NitroPopupView::SetAffordability(bool canAfford) {
    ShowPriceColor(canAfford);
    _buyButtonImages->SetAffordable(canAfford);
}

void NitroPopupView::ShowPriceColor(bool canAfford) {
    _priceText->SetColor(canAfford ? AffordableColor : UnaffordableColor);
}

} // namespace Vostrelin
