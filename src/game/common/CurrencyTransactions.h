#pragma once

#include "game/common/Currency.h"
#include "game/common/Game.h"

namespace Vostrelin {

struct CurrencyTransaction {
    Vostrelin::Currency Currency;
    double Amount; ///< after the coin multiplier
    double NewBalance;
    bool IsEarned;
    std::string Source; ///< a `CurrencySource`
};

/// Each change of a balance, for those below the wallet that report it. The wallet raises it.
class CurrencyTransactions {
public:
    virtual ~CurrencyTransactions() = default;

    Event<const CurrencyTransaction&> OnCurrencyTransaction;
};

} // namespace Vostrelin
