/*
 * Ties a counter to one currency: construction registers it with the display service, fills the
 * view and subscribes to balance changes. During a flight the service drives the number instead.
 */
#include "game/economy/display/CurrencyDisplay.h"

#include "game/economy/CurrencyService.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/ui/icons/IconService.h"

namespace Vostrelin {
REGISTER_COMPONENT(CurrencyDisplay);

void CurrencyDisplay::Describe(Fields& f) {
    ElementController::Describe(f);
    f("_currency", _currency);
    f("_useParticles", _useParticles);
    f("_hideIfZero", _hideIfZero);
}

void CurrencyDisplay::Construct() {
    _displayService->Register(*this);
    Refresh();
    _currencyService->OnCurrencyChanged.Subscribe(this, &CurrencyDisplay::OnCurrencyChanged);
}

void CurrencyDisplay::OnDestroy() {
    if (_displayService) _displayService->Unregister(*this);
}

void CurrencyDisplay::Refresh() {
    View().SetIcon(_iconService->Get(_currency));
    Show(_currencyService->GetBalance(_currency));
}

void CurrencyDisplay::SetCurrency(Currency currency) {
    if (currency == _currency) return;
    // Without the service only the field changes; Construct reads it later when it registers.
    if (!_displayService) {
        _currency = currency;
        return;
    }
    // The service finds the stack by the counter's current currency, so leave the old stack before
    // `_currency` changes. The other order would leave a stale entry there.
    _displayService->Unregister(*this);
    _currency = currency;
    _displayService->Register(*this);
    Refresh();
}

void CurrencyDisplay::OnCurrencyChanged(Currency currency, double, double newBalance) {
    if (currency != _currency) return;
    // An unregistered counter gets neither the count-up nor the refresh in EndAnimation, so it
    // follows the balance even during a flight.
    if (!_displayService->IsAnimating(currency) || !_displayService->IsRegistered(*this)) Show(newBalance);
}

void CurrencyDisplay::Show(double balance) {
    View().SetBalance(balance);
    if (_hideIfZero) GetNode().SetActive(balance > 0);
}

} // namespace Vostrelin
