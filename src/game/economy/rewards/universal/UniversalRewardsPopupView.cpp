#include "game/economy/rewards/universal/UniversalRewardsPopupView.h"

#include "engine/animation/Tweens.h"
#include "engine/ui/Text.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/popup/RewardStage.h"
#include "game/economy/rewards/popup/RewardsPopupItemView.h"
#include "game/economy/rewards/universal/SkipitsButton.h"
#include "game/economy/rewards/universal/UniversalRewardsGrid.h"
#include "game/economy/rewards/universal/UniversalRewardsParticles.h"
#include "game/economy/rewards/universal/UniversalRewardsService.h"
#include "game/ui/icons/IconService.h"

namespace Vostrelin {

REGISTER_COMPONENT(UniversalRewardsPopupView);

namespace {

constexpr double MaxParticlesCount = 10;
constexpr float CountUpSeconds = 0.5f;
constexpr float AfterCountUpSeconds = 0.3f;
constexpr float OfferDelaySeconds = 1;
constexpr float OfferPopSeconds = 0.5f;
constexpr float OfferOvershoot = 1.25f;

/// Where a currency's cell stands: coins, rubies and tickets lead, the rest follow in the order given.
int CurrencyPriority(Currency currency) {
    switch (currency) {
    case Currency::Coins: return 1;
    case Currency::Rubies: return 2;
    case Currency::Tickets: return 3;
    default: return std::numeric_limits<int>::max();
    }
}

/// One total a currency, in the order of its cells.
std::vector<std::pair<Currency, double>> TotalsOf(const RewardList& rewards) {
    std::vector<std::pair<Currency, double>> totals;
    for (const RewardPtr& reward : rewards) {
        const auto* money = reward ? reward->As<CurrencyReward>() : nullptr;
        if (!money) continue;
        const auto known = std::ranges::find(totals, money->Currency, &std::pair<Currency, double>::first);
        if (known == totals.end())
            totals.emplace_back(money->Currency, money->Amount);
        else
            known->second += money->Amount;
    }
    std::ranges::stable_sort(totals, {}, [](const auto& total) { return CurrencyPriority(total.first); });
    return totals;
}

std::string AmountText(double amount) {
    return PriceFormatterUtility::FormatPrice(RoundHalfEven(amount));
}

} // namespace

void UniversalRewardsPopupView::Describe(Fields& f) {
    RewardsPopupView::Describe(f);
    f.Optional("_grids", _grids);
    f.Optional("_universalRewardsParticles", _universalRewardsParticles);
    f("_skipitsButton", _skipitsButton);
    f("_rvLoc", _rvLoc);
}

void UniversalRewardsPopupView::Setup(const UniversalRewardsPopupModel& model) {
    if (model.ShowRV) SetupRVReward(model.VideoOffer());
    SetupViews(model.Rewards);
    SetRVPlacement(model.Placement);
    SetupGrid();
    Stage().SetLines(model.MainLine, model.AdditionalLine);
    SetupItems(model.ShowBox, model.ShowRV);
    if (_universalRewardsParticles) _universalRewardsParticles->StartParticles();
}

void UniversalRewardsPopupView::SetRVPlacement(RVPlacement placement) {
    _skipitsButton->Placement = placement;
}

void UniversalRewardsPopupView::SetupItems(bool showBox, bool showRV) {
    Stage().SetBox(showBox);
    _skipitsButton->GetNode().SetActive(showRV);
    if (!showRV) return;
    Tweens::Scale(_skipitsButton->GetNode(), 1.0f, OfferPopSeconds)
        .From(0.0f)
        .SetEase(Ease::OutBack, OfferOvershoot)
        .SetDelay(OfferDelaySeconds);
}

std::string UniversalRewardsPopupView::FormatCurrency(Currency currency, double amount) {
    const std::string number = PriceFormatterUtility::ToKiloFormat(amount);
    return currency == Currency::Coins ? "<sprite=2>" + number : fmt::format("{} {}", number, EnumName(currency));
}

Ref<RewardsPopupItemView> UniversalRewardsPopupView::GetCurrencyView(Currency currency) const {
    const auto cell = _cells.find(currency);
    return cell == _cells.end() ? nullptr : cell->second.view;
}

void UniversalRewardsPopupView::SetupViews(const RewardList& rewards) {
    for (const auto& [currency, amount] : TotalsOf(rewards)) {
        const Ref<RewardsPopupItemView> view = Stage().AddItem();
        view->Setup(_iconService->Get(currency, IconTier::Pile), AmountText(amount));
        view->ParticlesRequested.Subscribe(this, [this, currency] { PlayCurrencyParticles(currency); });
        _cells[currency] = {view, amount};
        _views.push_back(view);
    }
    for (const Ref<CurrencyDisplay>& counter : CurrencyDisplays()) {
        const Currency currency = counter->GetCurrency();
        const bool inLobby =
            currency == Currency::Coins || currency == Currency::Rubies || currency == Currency::Skipits;
        counter->GetNode().SetActive(_cells.contains(currency) || (inLobby && !_cells.empty()));
    }
}

void UniversalRewardsPopupView::SetupGrid() {
    _currentGrid = ChooseGrid(_grids, static_cast<int>(_views.size()));
    if (!_currentGrid) return;
    _currentGrid->GetNode().SetActive(true);
    _currentGrid->SetViews(_views);
}

void UniversalRewardsPopupView::SetupRVReward(const RewardList& offer) {
    std::string text = "Get";
    for (const auto& [currency, amount] : TotalsOf(offer))
        text += " " + FormatCurrency(currency, amount);
    _rvLoc->SetText(text);
}

Task<> UniversalRewardsPopupView::CountUpToAsync(RewardList rewards) {
    for (const auto& [currency, amount] : TotalsOf(rewards)) {
        const auto cell = _cells.find(currency);
        if (cell != _cells.end()) UpdateViewAmount(currency, std::exchange(cell->second.amount, amount), amount);
    }
    return Delay(CountUpSeconds + AfterCountUpSeconds, DestroyToken());
}

void UniversalRewardsPopupView::UpdateViewAmount(Currency currency, double previousAmount, double newAmount) {
    const Ref<RewardsPopupItemView> view = GetCurrencyView(currency);
    if (!view) return;
    Tweens::Value(previousAmount, newAmount, CountUpSeconds, [view](double shown) {
        view->SetAmount(AmountText(shown));
    }).SetLink(*view);
}

void UniversalRewardsPopupView::HoldCounter(Currency currency) {
    if (IsDestroyed() || !_cells.contains(currency)) return;
    if (_heldBalances.emplace(currency, _currencyService->GetBalance(currency)).second)
        _displayService->BeginAnimation(currency);
}

void UniversalRewardsPopupView::PlayCurrencyParticles(Currency currency) {
    const auto held = _heldBalances.extract(currency);
    if (!held) return;
    const Cell& cell = _cells.at(currency);
    _displayService
        ->AddCurrencyVisualized(currency, cell.amount,
                                {.SpawnWorldPosition = cell.view->GetNode().Position(),
                                 .CustomParent = GetNode(),
                                 .FakeBalance = held.mapped(),
                                 .ExactParticleCount = FloorToInt(std::min(cell.amount, MaxParticlesCount))})
        .Forget();
    _displayService->EndAnimation(currency);
}

void UniversalRewardsPopupView::OnDestroy() {
    for (const auto& [currency, balance] : std::exchange(_heldBalances, {}))
        _displayService->EndAnimation(currency);
}

} // namespace Vostrelin
