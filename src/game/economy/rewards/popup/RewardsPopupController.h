#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Currency.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/IReward.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class CurrencyDisplayService;
class RewardResolver;
class RewardService;
class RewardsPopupItemView;
class RewardsPopupView;

/// Written `{.rewards = prizes, .source = CurrencySource::Leagues, .mainLine = "Well done!"}`.
struct RewardsPopupSetup {
    RewardList rewards;
    std::string source = CurrencySource::Reward;
    std::string mainLine{};
    std::string additionalLine{};
    bool showBox = false;
    /// Otherwise currency flies to the screen's counters.
    bool useOwnCurrencyCounters = true;
    /// Asked before the usual icon is taken.
    std::function<Sprite(const IReward&)> icon{};
    /// A paragraph rather than a line: it wraps in smaller type.
    bool longAdditionalLine = false;
};

/// Presents rewards and grants each exactly once: currency as it flies on the claim, everything else while the popup
/// hides. Its handle closes only after that.
class RewardsPopupController final : public PopupController {
public:
    /// Between `PrepareModal` and `OpenPreparedModal`.
    void Setup(RewardsPopupSetup setup) { _setup = std::move(setup); }

    void Describe(Fields& f) override;

    /// With the object that `Setup` was given, inside the preferences batch of its credit: what a handler saves of it
    /// lands with the reward.
    Event<const RewardPtr&> Granted;

private:
    struct Entry {
        RewardPtr original;
        RewardPtr resolved; ///< with its formula worked out
        Ref<RewardsPopupItemView> fliesFrom{};
        bool granted = false;
    };

    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPreHide(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;

    RewardsPopupView& View() const;
    RewardPtr Resolve(const RewardPtr& reward) const;
    void AddCell(Entry& entry);
    float IconScaleOf(Currency currency) const;
    bool Flies(Currency currency) const;
    void DropIdleCounters();
    Task<> ClaimAsync();
    void Fly(Entry& entry);

    float _rubyIconScale = 0.65f;
    float _coinsIconScale = 0.85f;
    Injected<RewardService> _rewardService{*this};
    Injected<RewardResolver> _resolver{*this};
    Injected<CurrencyDisplayService> _currencyDisplayService{*this};

    RewardsPopupSetup _setup;
    std::deque<Entry> _entries; ///< A deque, because the cells' callbacks point into it.
    std::vector<Task<>> _flights;
    bool _claimStarted = false;
};

} // namespace Vostrelin
