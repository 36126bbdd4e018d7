#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class CurrencyAnimationService;
class CurrencyService;
class FragmentService;
class IconService;
class NitroConfig;
class NitroService;
class PopupService;

/// Sells one pack of nitro charges.
class NitroPopupController final : public PopupController {
public:
    void Describe(Fields& f) override;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void HandleBuy();
    Task<> HandleBuyAsync();
    bool CanAfford() const;
    void OfferShop();

    Injected<NitroService> _nitroService{*this};
    Injected<NitroConfig> _nitroConfig{*this};
    Injected<IconService> _iconService{*this};
    Injected<CurrencyAnimationService> _animationService{*this};
    Injected<FragmentService> _fragmentService{*this};
    Injected<CurrencyService> _currencyService{*this};
    Injected<PopupService> _popupService{*this};
    /// The flying icons, which keep their own picture; without it they are the currency's.
    Template _particleImagePrefab;
    Ref<Node> _spawnPoint;
};

} // namespace Vostrelin
