/*
 * Runs the claim of a reward popup: it fills the view on show, waits for a tap or an earned video,
 * plays the coin flight and closes. Both paths end in ClaimAndCloseAsync; the video path first
 * works out _extraReward and plays the count. _claimStarted lets only the first of the two inputs
 * through, and _credited keeps the extra from being paid twice.
 */
#include "game/chests/room/BuffRevealPopupController.h"

#include "game/chests/room/BuffRevealPopupView.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/display/CurrencyDisplayService.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffRevealPopupController);

constexpr float CoinFlightSeconds = 1;

BuffRevealPopupView& BuffRevealPopupController::View() const {
    return GetView<BuffRevealPopupView>();
}

Task<> BuffRevealPopupController::OnShow(CancellationToken) {
    _claim.Restart(DestroyToken());
    _claimStarted = _credited = false;
    _extraReward = 0;
    View().Setup(_data.CoinReward, _data.RvMultiplier);
    View().OnTapToContinue.Subscribe(this, &BuffRevealPopupController::HandleTapToContinue);
    View().OnMultiplierRv.Subscribe(this, &BuffRevealPopupController::HandleMultiplierRv);
    return {};
}

void BuffRevealPopupController::HandleTapToContinue() {
    if (!_claimStarted) ClaimAndCloseAsync(_claim.Token()).Forget();
}

void BuffRevealPopupController::HandleMultiplierRv() {
    if (!_claimStarted) MultiplyAndCloseAsync(_claim.Token()).Forget();
}

Task<> BuffRevealPopupController::MultiplyAndCloseAsync(CancellationToken ct) {
    _claimStarted = true;
    const double total = RoundHalfEven(_data.CoinReward * _data.RvMultiplier);
    // Stored before the first await, so that OnHide can still pay it if the popup closes during
    // the count. 100 coins at x3 give a total of 300 and an extra of 200.
    _extraReward = std::max(0.0, total - _data.CoinReward);
    co_await View().PlayMultiplyAsync(total, ct);
    co_await ClaimAndCloseAsync(ct);
}

Task<> BuffRevealPopupController::ClaimAndCloseAsync(CancellationToken ct) {
    _claimStarted = true;
    View().LockInput();
    co_await View().ShowCurrencyDisplayAsync(ct).WithCancellation(ct);
    co_await CreditVisualizedAsync().WithCancellation(ct);
    co_await View().WaitBeforeAutoCloseAsync(ct);
    co_await View().HideCurrencyDisplayAsync(ct).WithCancellation(ct);
    Close();
}

Task<> BuffRevealPopupController::CreditVisualizedAsync() {
    const float multiplier = _currencyService->Multiplier();
    const double paid = RoundHalfEven(_data.CoinReward * multiplier); // as the chest opened
    const double shown = paid + RoundHalfEven(_extraReward * multiplier);
    if (_credited || shown <= 0) return {};
    // FakeBalance takes the paid coins back out of the balance, so the counter starts from before
    // the chest: 1100 with 100 paid starts at 1000. The balance is read before Credit adds the
    // extra.
    const Task<> flight = _currencyDisplayService->AddCurrencyVisualized(
        Currency::Coins, shown,
        {.SpawnWorldPosition = View().CoinSpawnPoint(),
         .FakeBalance = _currencyService->GetBalance(Currency::Coins) - paid,
         .ParticleLifetime = CoinFlightSeconds},
        CurrencySource::BuffChest);
    Credit();
    return flight;
}

void BuffRevealPopupController::Credit() {
    if (std::exchange(_credited, true)) return;
    if (_extraReward > 0) _currencyService->Add(Currency::Coins, _extraReward, true, CurrencySource::BuffChestRv);
}

Task<> BuffRevealPopupController::OnHide(CancellationToken) {
    _claim.Cancel();
    // Pays the extra if the claim was cut short before its credit; after a finished one _credited
    // makes this do nothing.
    Credit();
    return {};
}

} // namespace Vostrelin
