#pragma once

#include "game/common/Currency.h"
#include "game/common/CurrencyTransactions.h"
#include "game/economy/CurrencySource.h"
#include "game/saving/AbstractService.h"

namespace Vostrelin {

/// Within 0 to `MaxBalance`; a stored amount beyond it is logged, with `held` saying what held it.
double ClampBalance(Currency currency, double balance, std::string_view held = "balance");

/// A balance of an unknown currency is dropped, and one out of range clamped, each logged; the others are kept.
struct CurrencyData {
    OrderedMap<Currency, double> Balances;
    float CoinsMultiplier = 1;

    void Describe(Fields& f);
};

/// One earned or spent amount.
/// The only owner of the player's balances. Every change is announced and then saved.
class CurrencyService : public AbstractService<CurrencyData>, public CurrencyTransactions {
public:
    CurrencyService() : AbstractService("Currency") {}

    /// Every run starts with the coin multiplier at 1.
    Task<> Initialize(CancellationToken ct) override;

    double GetBalance(Currency currency) const;
    /// False, with nothing changed, when the balance is short.
    bool TrySpend(Currency currency, double amount, std::string_view source = CurrencySource::Unknown);
    /// The multiplier applies to coins only. Tickets are refused.
    void Add(Currency currency, double amount, bool applyMultiplier = false,
             std::string_view source = CurrencySource::Unknown);
    /// A source in the flag's place would silently turn into `true`.
    void Add(Currency, double, const char*) = delete;
    /// For swapping wallets: this is no transaction.
    void SetBalance(Currency currency, double amount);

    float Multiplier() const { return Data().CoinsMultiplier; }
    void MultiplyBaseMultiplier(float factor);

    /// The currency, its old balance and its new one.
    Event<Currency, double, double> OnCurrencyChanged;

private:
    void OnDataRestored() override;
    void Write(Currency currency, double balance);
};

} // namespace Vostrelin
