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
    void Setup(const Sprite& currencyIcon, int charges, uint64_t price);
    void SetAffordability(bool canAfford);

    void Describe(Fields& f) override;

    Event<> BuyClicked;

private:
    void OnCreate() override;

    Ref<Text> _chargesAmountText;
    Ref<Button> _buyButton;
    Ref<AffordableButtonImages> _buyButtonImages;
    Ref<Image> _currencyIcon;
    Ref<Text> _priceText;
};

} // namespace Vostrelin
