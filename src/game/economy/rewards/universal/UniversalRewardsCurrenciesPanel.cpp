/*
 * Shows the balance counters that currencies fly to while rewards are claimed. The strip's Setup
 * picks the counters that match the currency rewards and adds the lobby ones; each counter then
 * takes a snapshot of its balance. After a flight, UpdateCurrencyView counts from that snapshot to
 * the current balance, so Setup has to run before the rewards are credited for the count to be
 * seen. The strip slides in and out through optional animation handlers that share one move
 * animation.
 */
#include "game/economy/rewards/universal/UniversalRewardsCurrenciesPanel.h"

#include "engine/animation/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/ui/animations/AnimationHandler.h"
#include "game/ui/icons/IconService.h"

namespace Vostrelin {

REGISTER_COMPONENT(UniversalRewardsCurrencyPanel);
REGISTER_COMPONENT(UniversalRewardsCurrenciesPanel);

const std::map<std::string, Currency, std::less<>> UniversalRewardsCurrencyPanel::CurrencyIds{
    {"coins", Currency::Coins},     {"rubies", Currency::Rubies}, {"tickets", Currency::Tickets},
    {"skipits", Currency::Skipits}, {"food", Currency::Food},     {"nitro", Currency::Nitro}};

namespace {

std::optional<Currency> CurrencyOfId(std::string_view id) {
    std::string lower(id);
    // The map holds lower-case keys, so "Coins" and "COINS" both find "coins". The lambda takes an
    // unsigned char because std::tolower is undefined for negative char values.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto found = UniversalRewardsCurrencyPanel::CurrencyIds.find(lower);
    if (found == UniversalRewardsCurrencyPanel::CurrencyIds.end()) return std::nullopt;
    return found->second;
}

} // namespace

void UniversalRewardsCurrencyPanel::Describe(Fields& f) {
    f("_currencyId", _currencyId);
    f.Optional("_amountText", _amountText);
    f.Optional("_icon", _icon);
}

bool UniversalRewardsCurrencyPanel::HasCurrency() const {
    return !_currencyId.empty() && CurrencyOfId(_currencyId).has_value();
}

Currency UniversalRewardsCurrencyPanel::GetCurrency() const {
    // An unknown id gives Coins here, so code that must tell the two apart asks HasCurrency first,
    // as GetPanel does.
    return CurrencyOfId(_currencyId).value_or(Currency::Coins);
}

Ref<Image> UniversalRewardsCurrencyPanel::Icon() {
    if (_icon) return _icon;
    // An image on the panel's own node is passed over, as it is not below the panel. Inactive
    // children count too, and the find is kept in _icon so the search is not repeated.
    for (Image* image : GetNode().GetAllInChildren<Image>(Search::IncludeInactive))
        if (&image->GetNode() != &GetNode()) return _icon = image;
    return nullptr;
}

UiRect& UniversalRewardsCurrencyPanel::FlyTarget() {
    const Ref<Image> icon = Icon();
    // Without an icon the currency lands on the panel itself.
    return icon ? UiRect::Of(icon->GetNode()) : Rect();
}

void UniversalRewardsCurrencyPanel::Setup(CurrencyService& currencyService, IconService* iconService) {
    _currencyService = &currencyService;
    GetNode().SetActive(true);
    if (iconService) {
        const Sprite sprite = iconService->Get(GetCurrency(), IconTier::Single);
        if (const Ref<Image> icon = Icon(); icon && sprite) icon->SetSprite(sprite);
    }
    // This snapshot is where the next count starts; a credit made before it would already be in
    // the label and leave nothing to count.
    _startAmount = currencyService.GetBalance(GetCurrency());
    SetCurrencyTextForce(_startAmount);
}

void UniversalRewardsCurrencyPanel::SetCurrencyTextForce(double amount) {
    if (_amountText) _amountText->SetText(PriceFormatterUtility::ToKiloFormat(RoundHalfEven(amount)));
}

void UniversalRewardsCurrencyPanel::UpdateCurrencyView() {
    // Before Setup there is no service to ask, so the call does nothing.
    if (!_currencyService) return;
    // Stops a count still running, so that two tweens do not write to the same label.
    _countTween.Kill();
    const double balance = _currencyService->GetBalance(GetCurrency());
    _countTween = Tweens::Value(_startAmount, balance, AnimationDuration, [this](double shown) {
                      SetCurrencyTextForce(shown);
                  }).SetLink(*this);
    // Moved on at once, not when the tween ends. After a count from 100 to 150, a call that finds
    // a balance of 180 counts from 150, even if the label had not got there yet.
    _startAmount = balance;
}

void UniversalRewardsCurrencyPanel::Hide() {
    // Ends the count first, so it does not go on writing to a hidden label.
    _countTween.Kill();
    GetNode().SetActive(false);
}

void UniversalRewardsCurrenciesPanel::Describe(Fields& f) {
    f.Optional("_moveAnimation", _moveAnimation);
    f.Optional("_showAnimationHandler", _showAnimationHandler);
    f.Optional("_hideAnimationHandler", _hideAnimationHandler);
    f("_currencyPanels", _currencyPanels);
}

void UniversalRewardsCurrenciesPanel::Setup(const RewardList& rewards, CurrencyService& currencyService,
                                            IconService* iconService) {
    // The flag is set on the first call, so later setups do not initialize the move animation
    // again.
    if (!std::exchange(_animationInitialized, true) && _moveAnimation) _moveAnimation->Initialize(GetNode());
    bool shown = false;
    for (const RewardPtr& reward : rewards) {
        const auto* money = reward ? reward->As<CurrencyReward>() : nullptr;
        if (!money) continue;
        if (const Ref<UniversalRewardsCurrencyPanel> panel = GetPanel(money->Currency)) {
            panel->Setup(currencyService, iconService);
            shown = true;
        }
    }
    // With no counter for a rewarded currency the lobby counters stay out too: a list of items
    // alone brings up no balances.
    if (!shown) return;
    // Counters that are already active are left alone, so a reward in coins does not set up the
    // coins counter twice.
    for (const Currency currency : LobbyCurrencies)
        if (const Ref<UniversalRewardsCurrencyPanel> panel = GetPanel(currency);
            panel && !panel->GetNode().IsActiveSelf())
            panel->Setup(currencyService, iconService);
}

Ref<UniversalRewardsCurrencyPanel> UniversalRewardsCurrenciesPanel::GetPanel(Currency currency) const {
    for (const Ref<UniversalRewardsCurrencyPanel>& panel : _currencyPanels)
        if (panel && panel->HasCurrency() && panel->GetCurrency() == currency) return panel;
    return nullptr;
}

Task<> UniversalRewardsCurrenciesPanel::ShowPanelAsync() {
    if (_showAnimationHandler) co_await _showAnimationHandler->Handle(_moveAnimation, DestroyToken());
}

Task<> UniversalRewardsCurrenciesPanel::HidePanelAsync() {
    const CancellationToken ct = DestroyToken();
    // Settled keeps a cancelled wait from throwing; the check below then ends the hide if the
    // strip was destroyed meanwhile.
    co_await Delay(AdditionalHideDelay, ct).Settled();
    if (!IsDestroyed() && _hideAnimationHandler) co_await _hideAnimationHandler->Handle(_moveAnimation, ct);
}

void UniversalRewardsCurrenciesPanel::Close() {
    for (const Ref<UniversalRewardsCurrencyPanel>& panel : _currencyPanels)
        if (panel) panel->Hide();
}

} // namespace Vostrelin
