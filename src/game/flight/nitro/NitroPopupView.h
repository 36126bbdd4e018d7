#pragma once

#include "game/ui/popups/PopupView.h"

namespace Engine {
class Image;
class Sprite;
class Text;
} // namespace Engine

namespace Vostrelin {

class AffordableButtonImages;

/// The pack, its price and the buy button.
class NitroPopupView final : public PopupView {
public:
    /// Leaves the buy button's look as it is: `SetAffordability` changes that too.
    void Setup(const Sprite& currencyIcon, int charges, uint64_t price, bool canAfford);
    void SetAffordability(bool canAfford);

    void Describe(Fields& f) override;

    Event<> BuyClicked;

private:
    void OnCreate() override;
    void ShowPriceColor(bool canAfford);

    Ref<Text> _chargesAmountText;
    Ref<Button> _buyButton;
    Ref<AffordableButtonImages> _buyButtonImages;
    Ref<Image> _currencyIcon;
    Ref<Text> _priceText;
};

} // namespace Vostrelin
