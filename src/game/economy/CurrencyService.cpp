/*
 * Holds the player's balances and turns spending, earning and wallet swaps into saved changes with
 * events. These paths meet in `Write`, which stores the new balance, saves and then raises
 * `OnCurrencyChanged`; spending and earning follow with `OnCurrencyTransaction`, so listeners get
 * the two events in that order. Balances are held to their bounds when stored data is read.
 */
#include "game/economy/CurrencyService.h"

#include "game/saving/ProgressRecords.h"

namespace Vostrelin {

void CurrencyData::Describe(Fields& f) {
    if (!f.IsReading()) {
        f("Balances", Balances);
    } else {
        // One by one, so that a balance that cannot be taken costs the wallet only itself.
        OrderedMap<std::string, double> stored;
        // Names are read as plain strings because a key that is no longer in the enum has to be
        // skipped here, not fail the whole map.
        f("Balances", stored);
        Balances.clear();
        for (const auto& [name, balance] : stored) {
            const std::optional<Currency> currency = ParseEnum<Currency>(name);
            if (!currency) {
                Log::Warning("[CurrencyService] The stored balance of an unknown currency '{}' ({}) is dropped.", name,
                             balance);
                continue;
            }
            Balances[*currency] = ClampBalance(*currency, balance);
        }
    }
    f("CoinsMultiplier", CoinsMultiplier);
}

double ClampBalance(Currency currency, double balance, std::string_view held) {
    const double clamped = HeldToBalanceBounds(balance);
    if (clamped != balance)
        Log::Warning("[CurrencyService] A stored {} of {} {} is out of range: {} is kept.", held, balance,
                     EnumName(currency), clamped);
    return clamped;
}

Task<> CurrencyService::Initialize(CancellationToken) {
    // The save is skipped when the multiplier was already 1.
    if (std::exchange(Data().CoinsMultiplier, 1.0f) != 1) Save();
    return {};
}

double CurrencyService::GetBalance(Currency currency) const {
    const double* balance = Data().Balances.Find(currency);
    return balance ? *balance : 0;
}

bool CurrencyService::TrySpend(Currency currency, double amount, std::string_view source) {
    // An amount equal to the balance passes: 100 of 100 leaves 0.
    if (GetBalance(currency) < amount) return false;
    Write(currency, GetBalance(currency) - amount);
    OnCurrencyTransaction.Raise({currency, amount, GetBalance(currency), false, std::string(source)});
    return true;
}

void CurrencyService::Add(Currency currency, double amount, bool applyMultiplier, std::string_view source) {
    if (currency == Currency::Tickets)
        return Log::Warning("[CurrencyService] Tickets are no longer granted (source '{}') - skipped.", source);
    // Halves go to the even number: 5 coins at 1.5 are 7.5 and become 8, while 3 are 4.5 and
    // become 4. The transaction reports this multiplied amount.
    if (currency == Currency::Coins && applyMultiplier) amount = RoundHalfEven(double{Multiplier()} * amount);
    Write(currency, GetBalance(currency) + amount);
    OnCurrencyTransaction.Raise({currency, amount, GetBalance(currency), true, std::string(source)});
}

void CurrencyService::SetBalance(Currency currency, double amount) {
    if (GetBalance(currency) == amount) return;
    Write(currency, amount);
}

void CurrencyService::MultiplyBaseMultiplier(float factor) {
    // Factors stack: 2 and then 1.5 give 3.
    Data().CoinsMultiplier *= factor;
    Save();
}

// Saved before anyone is told, so that a save that fails announces nothing.
void CurrencyService::Write(Currency currency, double balance) {
    const double oldBalance = std::exchange(Data().Balances[currency], balance);
    Save();
    OnCurrencyChanged.Raise(currency, oldBalance, balance);
}

void CurrencyService::OnDataRestored() {
    // Old and new are equal, so listeners refresh without seeing a gain or a loss.
    for (const auto& [currency, balance] : Data().Balances)
        OnCurrencyChanged.Raise(currency, balance, balance);
}

} // namespace Vostrelin
