/*
 * Offers a player without race tickets a rewarded video, a purchase with rubies, or a wait until a
 * ticket returns. Setup has to run before the popup is shown, because OnShow fills the view from
 * its amounts and price. Each way ends in Complete with its own choice. A loop that runs once a
 * second notices the returned ticket and redraws the video's cooldown.
 */
#include "game/race/ui/OutOfTicketsPopupController.h"

#include "engine/core/ScopeExit.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/common/ads/IAdService.h"
#include "game/economy/rewards/RvButton.h"
#include "game/race/profile/RaceProfileService.h"

#include <cmath>

namespace Vostrelin {

REGISTER_COMPONENT(OutOfTicketsPopupView);
REGISTER_COMPONENT(OutOfTicketsPopupController);

void OutOfTicketsPopupView::Describe(Fields& f) {
    MultiplayerPopupView::Describe(f);
    f("_ticketsText", _ticketsText);
    f("_rvButton", _rvButton);
    f("_rubiesButton", _rubiesButton);
    f("_rubiesLabel", _rubiesLabel);
    f("_priceText", _priceText);
}

void OutOfTicketsPopupView::OnCreate() {
    MultiplayerPopupView::OnCreate();
    _rubiesButton->clicked.Subscribe(this, [this] { RubiesClicked.Raise(); });
}

std::string OutOfTicketsPopupView::TicketsLabel(int amount) {
    return amount == 1 ? "+1 Race" : fmt::format("+{} Races", amount);
}

void OutOfTicketsPopupView::Setup(int tickets, int rvAmount, int rubiesAmount, int price) {
    _rvAmount = rvAmount;
    _ticketsText->SetText(fmt::format("{}", tickets));
    _rvButton->SetLabel(TicketsLabel(rvAmount));
    _rubiesLabel->SetText(TicketsLabel(rubiesAmount));
    _priceText->SetText(fmt::format("{}", price));
}

void OutOfTicketsPopupView::SetRvCooldown(double secondsLeft) {
    const bool waiting = secondsLeft > 0;
    _rvButton->SetForcedDisabled(waiting);
    // The countdown has overwritten the label, so the reward text is put back once the wait is
    // over.
    if (!waiting) {
        _rvButton->SetLabel(TicketsLabel(_rvAmount));
        return;
    }
    // Rounded up to whole seconds: 0.4 s left still reads 0:01, and 90.2 s reads 1:31.
    const auto seconds = static_cast<int64_t>(std::ceil(secondsLeft));
    _rvButton->SetLabel(fmt::format("{}:{:02}", seconds / 60, seconds % 60));
}

void OutOfTicketsPopupView::SetBusy(bool busy) {
    _rubiesButton->SetInteractable(!busy);
    SetCloseEnabled(!busy);
    SetCloseInteractable(!busy);
}

void OutOfTicketsPopupController::Setup(int rvAmount, int rubiesAmount, int price, std::function<void()> earnRv) {
    _rvAmount = rvAmount;
    _rubiesAmount = rubiesAmount;
    _price = price;
    _earnRv = std::move(earnRv);
}

Task<> OutOfTicketsPopupController::OnShow(CancellationToken) {
    _cts.emplace();
    // An unknown ticket count is shown as 0.
    View().Setup(_raceProfile->TicketsNow().value_or(0), _rvAmount, _rubiesAmount, _price);
    View().Rv().Setup(RVPlacement::RaceTicket, [this](bool rewarded) { HandleRvFinished(rewarded); });
    // The click goes through ShowRvAsync so that the popup is locked while the video plays.
    View().Rv().SetClickOverride([this] { return ShowRvAsync(); });
    View().RubiesClicked.Subscribe(this, &OutOfTicketsPopupController::HandleRubies);
    // Drawn at once, as the loop's first pass comes a second later.
    View().SetRvCooldown(_raceProfile->RvTicketCooldownLeft());
    TickAsync(_cts->Token()).Forget();
    return {};
}

Task<> OutOfTicketsPopupController::OnHide(CancellationToken) {
    if (_cts) _cts->Cancel();
    _cts.reset();
    View().RubiesClicked.Unsubscribe(this);
    View().Rv().SetClickOverride({});
    return {};
}

Task<bool> OutOfTicketsPopupController::ShowRvAsync() {
    _showingRv = true;
    View().SetBusy(true);
    // Unlocks the popup however the video ends, or the player could neither choose nor close.
    const ScopeExit done([this] {
        _showingRv = false;
        View().SetBusy(false);
    });
    co_return co_await _ads->ShowRvAsync(RVPlacement::RaceTicket);
}

void OutOfTicketsPopupController::HandleRvFinished(bool rewarded) {
    // Without a reward the popup stays open for another choice.
    if (!rewarded) return;
    // Pays before Complete, so the payment has already run when the caller learns the choice.
    if (_earnRv) _earnRv();
    Complete(OutOfTicketsChoice::RewardedVideo);
}

void OutOfTicketsPopupController::HandleRubies() {
    // Only the choice is reported; no rubies are taken here.
    Complete(OutOfTicketsChoice::Rubies);
}

Task<> OutOfTicketsPopupController::TickAsync(CancellationToken ct) {
    while (!ct.IsCancelled()) {
        if (!(co_await DelayRealtime(1, ct).Settled()).Succeeded()) co_return;
        // A ticket that returns during the video must not close the popup under it; the next pass
        // after the video looks again.
        if (_showingRv) continue;
        const std::optional<int> tickets = _raceProfile->TicketsNow();
        // An unknown count does not pass for a refill.
        if (tickets && *tickets >= 1) {
            Complete(OutOfTicketsChoice::Refilled);
            co_return;
        }
        View().SetRvCooldown(_raceProfile->RvTicketCooldownLeft());
    }
}

} // namespace Vostrelin
