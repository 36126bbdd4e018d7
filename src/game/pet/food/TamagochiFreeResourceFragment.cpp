/*
 * Switches the pet's free food between a free claim, a claim for a video and a cooldown. Refresh
 * reads the state from the service at the start and after each change of the food entry, while the
 * signal of each second only rewrites the timer. Both buttons lead to ClaimAsync, which makes the
 * same purchase call for either and raises Purchased when it succeeds.
 */
#include "game/pet/food/TamagochiFreeResourceFragment.h"

#include "engine/core/Format.h"
#include "engine/core/NumberFormat.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/device/time/TimeService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/RvButton.h"
#include "game/shop/FreeResourceTypeHandlers.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiFreeResourceFragment);

namespace {
constexpr const char* FoodId = TamagochiFoodFreeResourceTypeHandler::UniqueId;
}

std::string TamagochiFreeResourceFragment::FormatTimer(TimeSpan left) {
    // Fractions are cut off and a negative time counts as zero: 7325 seconds give "2:02:05", 65.9
    // give "01:05" and a reset already past gives "00:00".
    const auto seconds = std::max<int64_t>(0, static_cast<int64_t>(left.TotalSeconds()));
    if (seconds >= 3600) return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

void TamagochiFreeResourceFragment::Describe(Fields& f) {
    f.Optional("_activeVisuals", _activeVisuals);
    f.Optional("_inactiveVisuals", _inactiveVisuals);
    f("_freeButton", _freeButton);
    f("_rvButton", _rvButton);
    f.Optional("_timerLabel", _timerLabel);
    f.Optional("_amountText", _amountText);
    f.Optional("_amountLabels", _amountLabels);
    f.Optional("_amountLabelFormat", _amountLabelFormat);
}

void TamagochiFreeResourceFragment::Construct() {
    ReadAmount();
}

// Only the first reward is read, and it has to be a currency. In any other case the labels keep
// the text they have.
void TamagochiFreeResourceFragment::ReadAmount() {
    const RewardList* rewards = _freeResources->GetRewards(FoodId);
    if (!rewards || rewards->empty()) return;
    const auto* currency = dynamic_cast<const CurrencyReward*>(rewards->front().get());
    if (!currency) return;
    const std::string amount = FormatNumber(currency->Amount);
    if (_amountText) _amountText->SetText(amount);
    for (const Ref<Text>& label : _amountLabels)
        if (label) label->SetText(Format(_amountLabelFormat, amount));
}

void TamagochiFreeResourceFragment::Start() {
    _freeButton->clicked.Subscribe(this, [this] { ClaimAsync().Forget(); });
    _rvButton->Setup(RVPlacement::TamagochiFood);
    // The video button goes through the same claim as the free one, so its success raises
    // Purchased as well.
    _rvButton->SetClickOverride([this] { return ClaimAsync(); });
    _freeResources->OnEntryChanged.Subscribe(this, [this](const std::string& id) {
        if (id != FoodId) return;
        ReadAmount();
        Refresh();
    });
    _time->OnSecondPassedOnce.Subscribe(this, [this] {
        // While the cooldown visuals are hidden the label isn't seen, and Refresh writes it anew
        // when they come back.
        if (_inactiveVisuals && _inactiveVisuals->IsActive()) UpdateTimer();
    });
    _subscribed = true;
    Refresh();
}

void TamagochiFreeResourceFragment::OnDestroy() {
    // A fragment destroyed before Start has subscribed to nothing.
    if (!_subscribed) return;
    if (_freeResources) _freeResources->OnEntryChanged.Unsubscribe(this);
    if (_time) _time->OnSecondPassedOnce.Unsubscribe(this);
}

void TamagochiFreeResourceFragment::Refresh() {
    const bool cooling = _freeResources->IsOnCooldown(FoodId);
    if (_activeVisuals) _activeVisuals->SetActive(!cooling);
    if (_inactiveVisuals) _inactiveVisuals->SetActive(cooling);
    // Free counts only off cooldown, so one of the two buttons shows at a time, and neither during
    // a cooldown.
    const bool free = !cooling && _freeResources->IsNextPurchaseFree(FoodId);
    _freeButton->GetNode().SetActive(free);
    _rvButton->SetVisible(!cooling && !free);
    if (!cooling && !free) _rvButton->RefreshVisuals();
    if (cooling) UpdateTimer();
}

void TamagochiFreeResourceFragment::UpdateTimer() {
    if (_timerLabel) _timerLabel->SetText(FormatTimer(_freeResources->GetTimeUntilReset(FoodId)));
}

Task<bool> TamagochiFreeResourceFragment::ClaimAsync() {
    const bool claimed =
        co_await _freeResources->TryPurchase(FoodId, RVPlacement::TamagochiFood, DestroyToken(), GetNode().Position());
    if (claimed) Purchased.Raise();
    co_return claimed;
}

} // namespace Vostrelin
