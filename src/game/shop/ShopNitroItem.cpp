/*
 * Sells nitro charges and animates the gain. TryPay notes the balance and buys; OnPaid, which
 * relies on that note, sends the difference as particles and starts the count when they land, or
 * at once if a flight node is missing. ShowOwned writes the label and _owned together, so a count
 * starts from the number last shown.
 */
#include "game/shop/ShopNitroItem.h"

#include "engine/animation/Tweens.h"
#include "engine/core/Format.h"
#include "engine/core/NumberFormat.h"
#include "game/common/text/TextExtensions.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/display/CurrencyAnimationService.h"
#include "game/flight/nitro/NitroConfig.h"
#include "game/flight/nitro/NitroService.h"
#include "game/ui/icons/IconService.h"

namespace Vostrelin {

REGISTER_COMPONENT(ShopNitroItem);

void ShopNitroItem::Describe(Fields& f) {
    PricedShopItem::Describe(f);
    f.Optional("_ownedText", _ownedText);
    f.Optional("_ownedIcon", _ownedIcon);
    f.Optional("_flightFrom", _flightFrom);
    f.Optional("_countSeconds", _countSeconds);
}

bool ShopNitroItem::Setup(const ShopItemPtr& info, const RewardList& rewards) {
    if (!DefaultNewShopItem::Setup(info, rewards)) return false;
    SetAmountText(_nitroConfig->ChargesPerPurchase());
    ShowOwned(_nitro->Charges());
    WatchPrice();
    return true;
}

Currency ShopNitroItem::PriceCurrency() const {
    return _nitroConfig->PurchaseCurrency();
}

double ShopNitroItem::Price() const {
    return static_cast<double>(_nitroConfig->PurchaseCost());
}

void ShopNitroItem::ShowOwned(int charges) {
    _owned = charges;
    if (_ownedText) _ownedText->SetText(StringExtensions::ToStringWithSpaces(charges));
}

bool ShopNitroItem::TryPay() {
    // Has to be read before the purchase: OnPaid subtracts it to get the number of particles, so 5
    // before and 8 after send 3.
    _chargesBefore = _nitro->Charges();
    return _nitro->TryBuyCharges();
}

/// The new charges fly to the card's counter, which counts up as the first lands.
void ShopNitroItem::OnPaid() {
    const int after = _nitro->Charges();
    if (!_ownedIcon || !_flightFrom) return CountOwned(after);
    _flight
        ->AnimateCurrencyFlight(
            Currency::Nitro, _ownedIcon,
            {.SpawnWorldPosition = _flightFrom->Position(), .ExactParticleCount = after - _chargesBefore},
            [self = Ref<ShopNitroItem>(*this), after] {
                // The card may be gone by the time a particle lands, so the reference is tested
                // before use.
                if (self) self->CountOwned(after);
            })
        .Forget();
}

void ShopNitroItem::CountOwned(int to) {
    if (!_ownedText) return;
    _count.Kill();
    // Starts at _owned, not at the balance before the purchase. If a second purchase cuts a count
    // from 5 to 8 short at 7, the next one goes on from 7 without a jump back.
    _count = Tweens::Value(static_cast<float>(_owned), static_cast<float>(to), _countSeconds,
                           [this](float value) { ShowOwned(static_cast<int>(RoundHalfEven(value))); })
                 .SetEase(Ease::OutCubic)
                 .SetUnscaled()
                 .SetLink(*this);
    if (!_ownedIcon) return;
    // Finishes a running punch first, so that the new one starts from the icon's resting scale.
    Tweens::Complete(*_ownedIcon);
    Tweens::PunchScale(*_ownedIcon, Vector3(0.25f), 0.3f, 6, 1).SetUnscaled().SetLink(*this);
}

} // namespace Vostrelin
