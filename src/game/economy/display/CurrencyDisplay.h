#pragma once

#include "game/common/Currency.h"
#include "game/economy/display/CurrencyDisplayView.h"

namespace Vostrelin {
class CurrencyDisplayService;
class CurrencyService;
class IconService;

/// The counter of one currency (`ui/economy/currency_counter`). It follows the balance, except while the display
/// service is flying an amount into it.
class CurrencyDisplay : public ElementController<CurrencyDisplayView> {
public:
    Currency GetCurrency() const { return _currency; }
    bool UseParticle() const { return _useParticles; }

    void Refresh();
    /// Shows this balance until the next change or refresh, for a credit whose count-up comes later.
    void SetFakeBalance(double balance) { Show(balance); }
    /// Shows another currency, and becomes the topmost counter of that currency, where its flights land.
    void SetCurrency(Currency currency);

    void Describe(Fields& f) override;

private:
    void Construct() override;
    void OnDestroy() override;
    void OnCurrencyChanged(Currency currency, double oldBalance, double newBalance);
    void Show(double balance);

    Injected<CurrencyService> _currencyService{*this};
    Injected<IconService> _iconService{*this};
    Injected<CurrencyDisplayService> _displayService{*this};
    Currency _currency = Currency::Coins;
    bool _useParticles = true;
    bool _hideIfZero = false;
};

} // namespace Vostrelin
