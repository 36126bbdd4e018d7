/*
 * Fills, reveals and animates the rewards view, and passes the player's input on as events without
 * granting anything itself. SetupViews collects and orders the currency views, and has to run
 * before SetupGrid, which picks a grid by their number. ShowAsync then brings in the buttons,
 * while ShowItemsAsync and AcquireItemsAsync start the views' animations one after another.
 * HidePanels ends the sequence by closing the balances and dropping the particle subscriptions.
 * The coroutines check for destruction after a wait before they touch members again.
 */
#include "game/economy/rewards/universal/UniversalRewardsPopupView.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/audio/Audio.h"
#include "engine/core/Strings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/universal/SkipitsButton.h"
#include "game/economy/rewards/universal/UniversalRewardViews.h"
#include "game/economy/rewards/universal/UniversalRewardsCurrenciesPanel.h"
#include "game/economy/rewards/universal/UniversalRewardsGrid.h"
#include "game/ui/animations/IAnimation.h"
#include "game/ui/icons/IconService.h"
#include "game/ui/widgets/ExtendedButton.h"

namespace Vostrelin {

REGISTER_COMPONENT(UniversalRewardsPopupView);

namespace {

// The pop starts after 1 second and lasts 0.5, so the offer reaches full size 1.5 seconds after
// SetupItems.
constexpr float OfferDelaySeconds = 1;
constexpr float OfferPopSeconds = 0.5f;
constexpr float OfferOvershoot = 1.25f;
constexpr float SkipitFadeSeconds = 0.25f;
constexpr float AfterSkipitFadeSeconds = 0.25f;
constexpr float CloseFadeSeconds = 0.15f;
constexpr float IntermediateFadeSeconds = 0.25f;

/// Coins, rubies and tickets lead; the rest follow in the order given.
struct CurrencyPriority {
    // Currencies without a case share the largest int. They tie, and the stable sort in SetupViews
    // then keeps their given order.
    static int Of(Currency currency) {
        switch (currency) {
        case Currency::Coins: return 1;
        case Currency::Rubies: return 2;
        case Currency::Tickets: return 3;
        default: return std::numeric_limits<int>::max();
        }
    }
};

// Accepts null because the groups are optional. Alpha and input are switched off separately, and
// DoFade restores them separately too.
void Hidden(CanvasGroup* group) {
    if (!group) return;
    group->SetAlpha(0);
    group->SetInteractable(false);
}

} // namespace

// The references registered with Optional are null-checked wherever they are used.
// _currenciesPanel is used without a check, so it has to stay a required field.
void UniversalRewardsPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_grids", _grids);
    f.Optional("_acquireButton", _acquireButton);
    f("_currencyViews", _currencyViews);
    f("_currenciesPanel", _currenciesPanel);
    f.Optional("_mainLineLoc", _mainLineLoc);
    f.Optional("_additionalLineLoc", _additionalLineLoc);
    f.Optional("_textsHolder", _textsHolder);
    f.Optional("_animator", _animator);
    f.Optional("_box", _box);
    f.Optional("_skipitsButton", _skipitsButton);
    f.Optional("_rvLoc", _rvLoc);
    f.Optional("_closeUiGroup", _closeUiGroup);
    f.Optional("_skipitUiGroup", _skipitUiGroup);
    f.Optional("_buttonsHolderUiGroup", _buttonsHolderUiGroup);
    f.Optional("_buttonsIntermediateHolderUiGroup", _buttonsIntermediateHolderUiGroup);
    f("_delayAppearBetweenItems", _delayAppearBetweenItems);
    f("_delayAcquireBetweenItems", _delayAcquireBetweenItems);
    f("_acquireRewardsAnimationName", _acquireRewardsAnimationName);
}

void UniversalRewardsPopupView::OnCreate() {
    PopupView::OnCreate();
    // Everything the reveal brings in starts out of sight and out of reach.
    Hidden(_closeUiGroup.Get());
    Hidden(_skipitUiGroup.Get());
    if (_acquireButton) _acquireButton->SetInteractable(false);
}

// Hands the injected services to the public overload, which callers can also use to supply their
// own. The view keeps plain pointers and owns neither service, so both must outlive its use of
// them.
void UniversalRewardsPopupView::Construct() {
    Construct(_icons.Get(), _currencies.Get());
}

void UniversalRewardsPopupView::Construct(IconService* iconService, CurrencyService* currencyService) {
    _iconService = iconService;
    _currencyService = currencyService;
}

// Pairs with OnDisable, so switching the view off and on again does not leave double
// subscriptions. The placement is copied here and in SetRVPlacement, so the button has the right
// one whichever runs last.
void UniversalRewardsPopupView::OnEnable() {
    if (_skipitsButton) {
        _skipitsButton->GetRewardAction.Subscribe(this, &UniversalRewardsPopupView::GetRewardFromRV);
        _skipitsButton->RewardVideoLaunched.Subscribe(this, &UniversalRewardsPopupView::SaveRewardBeforeAdsShown);
        _skipitsButton->Placement = _rvPlacement;
    }
    if (_acquireButton) _acquireButton->clicked.Subscribe(this, &UniversalRewardsPopupView::OnAcquire);
}

void UniversalRewardsPopupView::OnDisable() {
    if (_skipitsButton) {
        _skipitsButton->GetRewardAction.Unsubscribe(this);
        _skipitsButton->RewardVideoLaunched.Unsubscribe(this);
    }
    if (_acquireButton) _acquireButton->clicked.Unsubscribe(this);
}

UiRect* UniversalRewardsPopupView::ClaimButton() const {
    return _acquireButton ? &UiRect::Of(_acquireButton->GetNode()) : nullptr;
}

// Finding a view also activates its node, so call this only for a currency that should be visible.
// The first match wins, and null means that no view was prepared for the currency.
Ref<UniversalCurrencyView> UniversalRewardsPopupView::GetCurrencyView(Currency currency) const {
    for (const Ref<UniversalCurrencyView>& view : _currencyViews) {
        if (!view || view->GetCurrency() != currency) continue;
        view->GetNode().SetActive(true);
        return view;
    }
    return nullptr;
}

// Expects at most one reward per currency, as RewardsUtility::CombineRewards produces. A repeat
// would find the same view, overwrite its amount and list it twice. Rewards other than currency
// get no view here, and _views is appended to without being cleared, so this is meant for one call
// per view.
void UniversalRewardsPopupView::SetupViews(const RewardList& rewards) {
    for (const RewardPtr& reward : rewards) {
        const auto* money = reward ? reward->As<CurrencyReward>() : nullptr;
        if (!money) continue;
        const Ref<UniversalCurrencyView> view = GetCurrencyView(money->Currency);
        // A missing view costs only its own display: the loop goes on, and the reward is still in
        // the list that goes to the panel.
        if (!view) {
            Log::Error("[UniversalRewardsPopup] No view for currency {0}", EnumName(money->Currency));
            continue;
        }
        view->SetAmount(money->Amount);
        if (_iconService) view->SetIcon(_iconService->Get(money->Currency, IconTier::Pile));
        _views.push_back(view);
    }
    if (!_views.empty()) {
        const auto currencyOf = [](const Ref<UniversalRewardViewBase>& view) {
            return dynamic_cast<UniversalCurrencyView*>(view.Get());
        };
        // Pairs compare by their first part, then by the second. Tickets, an unlisted currency and
        // Coins get (0, 3), (0, max) and (0, 1), and so end up as Coins, Tickets, unlisted. The
        // sort must be stable, or ties could change places.
        std::ranges::stable_sort(_views, {}, [&](const Ref<UniversalRewardViewBase>& view) {
            const UniversalCurrencyView* currency = currencyOf(view);
            return currency ? std::pair(0, CurrencyPriority::Of(currency->GetCurrency()))
                            : std::pair(1, 0); // the other views after the currencies, in their order
        });
        for (const Ref<UniversalRewardViewBase>& view : _views)
            if (UniversalCurrencyView* currency = currencyOf(view))
                currency->ShowParticlesEvent.Subscribe(this, &UniversalRewardsPopupView::PlayParticlesFromCurrencyView);
    }
    // The panel gets the full list, including rewards that found no view. _currencyService is
    // dereferenced here, so Construct has to come first.
    _currenciesPanel->Setup(rewards, *_currencyService, _iconService);
}

void UniversalRewardsPopupView::PlayParticlesFromCurrencyView(UniversalCurrencyView& view) {
    ShowParticlesEvent.Raise(view, _currenciesPanel->GetPanel(view.GetCurrency()).Get());
}

void UniversalRewardsPopupView::SetRVPlacement(RVPlacement placement) {
    _rvPlacement = placement;
    if (_skipitsButton) _skipitsButton->Placement = placement;
}

// Works on the _views that SetupViews gathered, so their count is final only after that call. When
// no grid is chosen, the views stay where the layout has them.
void UniversalRewardsPopupView::SetupGrid() {
    _currentGrid = ChooseGrid(_grids, static_cast<int>(_views.size()));
    if (!_currentGrid) return;
    _currentGrid->GetNode().SetActive(true);
    _currentGrid->SetViews(_views);
}

// Only switches things on: an empty line leaves its label as it was, and two empty lines leave the
// holder alone as well.
void UniversalRewardsPopupView::SetLines(const std::string& mainLine, const std::string& additionalLine) {
    if (mainLine.empty() && additionalLine.empty()) return;
    if (_textsHolder) _textsHolder->SetActive(true);
    for (const auto& [label, line] : {std::pair(_mainLineLoc, &mainLine), {_additionalLineLoc, &additionalLine}}) {
        if (line->empty() || !label) continue;
        label->GetNode().SetActive(true);
        label->SetText(*line);
    }
}

void UniversalRewardsPopupView::SetupItems(bool showBox, bool showRV) {
    if (_box) {
        _box->SetEnabled(showBox);
        _box->GetNode().SetActive(showBox); // so that a hidden box keeps no room in the column
    }
    if (!_skipitsButton) return;
    _skipitsButton->GetNode().SetActive(showRV);
    if (!showRV) return;
    Tweens::Scale(_skipitsButton->GetNode(), 1.0f, OfferPopSeconds)
        .From(0.0f)
        .SetEase(Ease::OutBack, OfferOvershoot)
        .SetDelay(OfferDelaySeconds)
        .SetLink(*this);
}

std::string UniversalRewardsPopupView::FormatCurrency(Currency currency, double amount) {
    const std::string number = PriceFormatterUtility::ToKiloFormat(amount);
    return currency == Currency::Coins ? "<sprite=2>" + number : fmt::format("{} {}", number, EnumName(currency));
}

// Lists currency rewards only. Null entries and other kinds are skipped, so they never show in the
// offer text. 12000 Coins and 50 Rubies read "Get <sprite=2>12k 50 Rubies".
void UniversalRewardsPopupView::SetupRVReward(const RewardList& rewards) {
    if (!_rvLoc) return;
    std::vector<std::string> offered;
    for (const RewardPtr& reward : rewards)
        if (const auto* money = reward ? reward->As<CurrencyReward>() : nullptr)
            offered.push_back(FormatCurrency(money->Currency, money->Amount));
    _rvLoc->SetText("Get " + Strings::Join(offered, " "));
}

// Finishes when the show animation does. The buttons fade in afterwards on their own, so a caller
// awaiting this must not assume that they can be clicked yet.
Task<> UniversalRewardsPopupView::ShowAsync(CancellationToken ct) {
    Audio::Play("Reward");
    if (_showAnimation) co_await _showAnimation->Forward(ct);
    DoFade().Forget();
}

// With a video offer, the 0.25 second fade and the 0.25 second pause put the claim button about
// half a second behind the offer. Without one, its group starts to fade at once.
Task<> UniversalRewardsPopupView::DoFade() {
    const CancellationToken alive = DestroyToken();
    if (_useRV && _skipitUiGroup) {
        co_await Tweens::Fade(*_skipitUiGroup, 1, SkipitFadeSeconds).SetLink(*this).Await(alive);
        // The view may have been destroyed during the wait, so this check must come before
        // _skipitUiGroup is used again.
        if (IsDestroyed()) co_return;
        _skipitUiGroup->SetInteractable(true);
        if ((co_await Delay(AfterSkipitFadeSeconds, alive).Settled()).Failed() || IsDestroyed()) co_return;
    }
    if (_closeUiGroup) {
        // The group takes input from the start of its fade, but the claim button, locked in
        // OnCreate, opens only when the fade completes. A claim therefore can't come from a
        // half-visible button.
        _closeUiGroup->SetInteractable(true);
        Tweens::Fade(*_closeUiGroup, 1, CloseFadeSeconds).SetLink(*this).OnComplete([this] {
            if (_acquireButton) _acquireButton->SetInteractable(true);
        });
    }
}

Task<> UniversalRewardsPopupView::HideAsync(CancellationToken ct) {
    if (_showAnimation) co_await _showAnimation->Backward(ct);
}

// The delay separates the starts and does not wait for an animation to end. With the default 0.15,
// three views start at 0, 0.15 and 0.3 seconds, and the task ends at 0.45, whether or not the last
// view has finished.
Task<> UniversalRewardsPopupView::ShowItemsAsync() {
    const CancellationToken alive = DestroyToken();
    // Loops over a copy, since _views could change while the coroutine is suspended, which would
    // invalidate the iterators. The copy lives until the loop ends.
    for (const Ref<UniversalRewardViewBase>& view : std::vector(_views)) {
        if (view) view->PlayShowAnimationAsync().Forget();
        if ((co_await Delay(_delayAppearBetweenItems, alive).Settled()).Failed() || IsDestroyed()) co_return;
    }
}

// SetAmount takes the new amount first and the previous one second, the reverse of this method's
// order. Without a view for the currency the task completes at once.
Task<> UniversalRewardsPopupView::UpdateViewAmount(Currency currency, double previousAmount, double newAmount) {
    if (const Ref<UniversalCurrencyView> view = GetCurrencyView(currency))
        co_await view->SetAmount(newAmount, previousAmount, 0.5f);
}

// No method of this class makes _buttonsHolderUiGroup interactable again, so treat the lock as
// lasting for this showing.
void UniversalRewardsPopupView::LockButtons() {
    if (_acquireButton) _acquireButton->SetInteractable(false);
    if (_skipitsButton) _skipitsButton->Interactable(false);
    if (_buttonsHolderUiGroup) _buttonsHolderUiGroup->SetInteractable(false);
}

// Opens the balance panel alongside the views without waiting for it. With the default 0.4, three
// views start at 0, 0.4 and 0.8 seconds, and the task ends at 1.2. An empty animation name means
// that no trigger is set.
Task<> UniversalRewardsPopupView::AcquireItemsAsync() {
    _currenciesPanel->ShowPanelAsync().Forget();
    if (_animator && !_acquireRewardsAnimationName.empty()) _animator->SetTrigger(_acquireRewardsAnimationName);
    const CancellationToken alive = DestroyToken();
    for (const Ref<UniversalRewardViewBase>& view : std::vector(_views)) {
        if (view) view->PlayAcquireAnimationAsync().Forget();
        if ((co_await Delay(_delayAcquireBetweenItems, alive).Settled()).Failed() || IsDestroyed()) co_return;
    }
}

// The panel is closed only after its hide animation. The subscriptions go last, so a view that
// raises its event during the hiding is still passed on.
Task<> UniversalRewardsPopupView::HidePanels() {
    co_await _currenciesPanel->HidePanelAsync();
    if (IsDestroyed()) co_return;
    _currenciesPanel->Close();
    for (const Ref<UniversalRewardViewBase>& view : _views)
        if (auto* currency = dynamic_cast<UniversalCurrencyView*>(view.Get()))
            currency->ShowParticlesEvent.Unsubscribe(this);
}

// An unrewarded video changes nothing, and the buttons stay as they were. After a rewarded one the
// buttons are locked before the event is raised, so no claim click can slip in while listeners
// upgrade the rewards.
void UniversalRewardsPopupView::GetRewardFromRV(bool rewarded, bool) {
    if (!rewarded) return;
    LockButtons();
    UpdateRewardAfterSuccessfullRV.Raise();
}

// Acts on the intermediate holder group and not on _acquireButton itself. Input switches at once,
// while the alpha takes 0.25 seconds to follow.
void UniversalRewardsPopupView::SetEnabledAcquireButton(bool isEnabled) {
    if (!_buttonsIntermediateHolderUiGroup) return;
    Tweens::Fade(*_buttonsIntermediateHolderUiGroup, isEnabled ? 1.0f : 0.0f, IntermediateFadeSeconds).SetLink(*this);
    _buttonsIntermediateHolderUiGroup->SetInteractable(isEnabled);
}

} // namespace Vostrelin
