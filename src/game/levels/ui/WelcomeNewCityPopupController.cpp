/*
 * Fills the popup with the loaded city's name, picture and pending grant, and runs the claim when
 * the close button is clicked. The claim credits the coins and marks the grant as claimed in one
 * preferences batch, and waits for the coin flight only afterwards. The popup closes when the
 * claim ends, whichever way it ends.
 */
#include "game/levels/ui/WelcomeNewCityPopupController.h"

#include "engine/core/Strings.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/controls/Button.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/levels/LevelController.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/ui/WelcomeNewCityPopupView.h"

namespace Vostrelin {
namespace {

REGISTER_COMPONENT(WelcomeNewCityPopupController);

constexpr float CoinFlightSeconds = 1;
constexpr float CountDownSeconds = 0.4f;

} // namespace

Task<> WelcomeNewCityPopupController::OnShow(CancellationToken) {
    auto& view = GetView<WelcomeNewCityPopupView>();
    const std::string city = _levels->CurrentLevelDisplayName();
    view.SetTitle(city.empty() ? "NEW CITY!" : Strings::ToUpper(city));
    if (const ChapterLevel* entry = _database->FindLevel(_levels->LoadedLevelIndex())) view.SetPicture(entry->image);
    view.Setup(_levels->PendingCityStartGrant());
    view.CloseButton()->clicked.Subscribe(this, [this] { ClaimAsync().Forget(); });
    return {};
}

Task<> WelcomeNewCityPopupController::ClaimAsync() {
    auto& view = GetView<WelcomeNewCityPopupView>();
    // Blocks a second click, which would start another claim while this one waits.
    view.SetCloseInteractable(false);
    // Runs on every way out, including the early return without a grant and an exception. The
    // popup may be destroyed during the wait, hence the test.
    ScopeExit close([this] {
        if (!IsDestroyed()) Close();
    });

    // Read now, and cleared before the coins land: whatever interrupts the flow, the grant is paid once.
    const double amount = _levels->PendingCityStartGrant();
    if (amount <= 0) co_return;
    std::optional<Preferences::Batch> batch(std::in_place); // the coins and the claim, or neither
    // The task is kept here and awaited last, so that the claim is marked and committed without a
    // pause in between.
    const Task<> credit = _currencyDisplay->AddCurrencyVisualized(
        Currency::Coins, amount, {.SpawnWorldPosition = view.RewardSpawnPoint(), .ParticleLifetime = CoinFlightSeconds},
        CurrencySource::CityStartGrant);
    _levels->MarkCityStartGrantClaimed();
    batch->Commit();
    batch.reset(); // before the first wait
    // Runs beside the coin flight and takes 0.4 of its 1 second, so the number reaches zero first.
    view.CountDownRewardText(amount, CountDownSeconds);
    co_await credit;
}

} // namespace Vostrelin
