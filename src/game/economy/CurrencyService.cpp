#include "game/economy/CurrencyService.h"

namespace Vostrelin {

void CurrencyData::Describe(Fields& f) {
    f("Balances", Balances);
    f("CoinsMultiplier", CoinsMultiplier);
}

Task<> CurrencyService::Initialize(CancellationToken) {
    if (std::exchange(Data().CoinsMultiplier, 1.0f) != 1) Save();
    return {};
}

double CurrencyService::GetBalance(Currency currency) const {
    const double* balance = Data().Balances.Find(currency);
    return balance ? *balance : 0;
}

bool CurrencyService::TrySpend(Currency currency, double amount, std::string_view source) {
    if (GetBalance(currency) < amount) return false;
    Write(currency, GetBalance(currency) - amount);
    OnCurrencyTransaction.Raise({currency, amount, GetBalance(currency), false, std::string(source)});
    Save();
    return true;
}

void CurrencyService::Add(Currency currency, double amount, bool applyMultiplier, std::string_view source) {
    if (currency == Currency::Tickets)
        return Log::Warning("[CurrencyService] Tickets are no longer granted (source '{}') - skipped.", source);
    if (currency == Currency::Coins && applyMultiplier) amount = RoundHalfEven(double{Multiplier()} * amount);
    Write(currency, GetBalance(currency) + amount);
    OnCurrencyTransaction.Raise({currency, amount, GetBalance(currency), true, std::string(source)});
    Save();
}

void CurrencyService::SetBalance(Currency currency, double amount) {
    if (GetBalance(currency) == amount) return;
    Write(currency, amount);
    Save();
}

void CurrencyService::MultiplyBaseMultiplier(float factor) {
    Data().CoinsMultiplier *= factor;
    Save();
}

void CurrencyService::Write(Currency currency, double balance) {
    const double oldBalance = std::exchange(Data().Balances[currency], balance);
    OnCurrencyChanged.Raise(currency, oldBalance, balance);
}

} // namespace Vostrelin
