#pragma once

#include "game/common/Currency.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

class CurrencyDisplayService;
class CurrencyService;
class RewardResolver;
class RewardService;

/// How a grant is shown once it is the player's.
struct RewardShow {
    /// Where the currency flies from; absent, from the middle of the screen.
    std::optional<Vector3> spawn;
    std::string currencySource = CurrencySource::Reward;
    /// Cuts the show short. The grant itself is never cancelled.
    CancellationToken ct;
};

/// A currency credited at once, whose counters wait for its flight.
struct CurrencyCredit {
    Currency currency;
    double amount;
    double before; ///< the balance before the credit
};

/// What `Apply` has applied: the currency credits, whose counters it holds, and the shows of the other rewards.
struct AppliedRewards {
    std::vector<CurrencyCredit> credits;
    std::vector<Task<>> shows;
};

/// Grants a paid-for list in full: every reward is applied at once, in one preferences batch with the caller's own
/// records, and only then shown, one after another. So a kill or a closed popup loses nothing, and pays nothing twice.
class RewardGrant {
public:
    RewardGrant(CurrencyService& currency, CurrencyDisplayService& display, RewardService& rewards,
                RewardResolver& resolver)
        : _currency(currency), _display(display), _rewards(rewards), _resolver(resolver) {}

    /// `record` runs inside the batch, after the rewards are applied: it saves what says they were paid. Coins and
    /// rubies fly from `show.spawn`; every other kind, nitro included, goes through `RewardService`.
    Task<> GrantAsync(RewardList rewards, RewardShow show, std::function<void()> record = {});
    /// The first half of `GrantAsync`: applies every reward and `record` in one batch. The counters of each credit
    /// stay held until the caller ends their animation, as `ShowAsync` does.
    /// Every other kind goes through `RewardService` from `acquireSource`.
    AppliedRewards Apply(const RewardList& rewards, const std::string& currencySource,
                         const std::function<void()>& record = {},
                         const std::string& acquireSource = CurrencySource::Reward);
    /// The second half: flies each credit from `show.spawn`, releases its counters, then awaits the other shows.
    Task<> ShowAsync(AppliedRewards applied, RewardShow show);

private:
    CurrencyService& _currency;
    CurrencyDisplayService& _display;
    RewardService& _rewards;
    RewardResolver& _resolver;
};

} // namespace Vostrelin
