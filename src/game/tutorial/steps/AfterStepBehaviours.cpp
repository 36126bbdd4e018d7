/*
 * Holds the waits that a tutorial step can run after its button is pressed, while the popup or
 * screen it leads to arrives. Most follow one pattern: return at once if the step was skipped,
 * lift the dim, open the gate just wide enough, wait for a known button or screen, then bring the
 * dim back. The gate is shared state, so each opening is tied to a scope that closes it again,
 * also when the wait is cancelled or fails.
 */
#include "game/common/IGameState.h"
#include "game/pet/food/TamagochiFoodPopup.h"
#include "game/shop/FreeResourcesService.h"
#include "game/shop/NewShopPopup.h"
#include "game/tutorial/TutorialScreen.h"
#include "game/tutorial/TutorialService.h"
#include "game/tutorial/steps/IAfterStepBehaviour.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/popups/TutorialGate.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {
namespace {

/// Lets one kind of popup through the gate until the result goes out of scope.
template <class TController>
[[nodiscard]] auto AllowPopupThrough(TutorialGate& gate) {
    // The gate has one slot for this, and leaving the scope empties it without bringing back an
    // earlier value. Allowances must therefore not be nested or overlap.
    gate.AllowedPopupType = Type::Of<TController>();
    return ScopeExit([&gate] { gate.AllowedPopupType.reset(); });
}

// Does not look at the skipped flag, so the pause also follows a skipped step.
class WaitSecondsAfterStep final : public IAfterStepBehaviour {
public:
    Task<> ExecuteAsync(TutorialStepContext, CancellationToken ct) const override { return Delay(_duration, ct); }
    void Describe(Fields& f) override { f("duration", _duration); }

private:
    float _duration = 1;
};

/// Knows by one of its buttons that a popup or a screen has come.
class ButtonAwaitingBehaviour : public IAfterStepBehaviour {
public:
    void Describe(Fields& f) override {
        f("awaitButtonId", _awaitButtonId);
        f("timeoutFrames", _timeoutFrames);
    }

protected:
    ButtonAwaitingBehaviour() = default;
    // Gives a subclass its own default button, which Describe can still replace from the config.
    explicit ButtonAwaitingBehaviour(std::string awaitButtonId) : _awaitButtonId(std::move(awaitButtonId)) {}

    Task<> AwaitButtonAsync(TutorialStepContext context, CancellationToken ct) const {
        return context.tutorial.WaitForButtonRegistrationAsync(_awaitButtonId, _timeoutFrames, ct);
    }

private:
    std::string _awaitButtonId;
    // Counted in frames, not seconds: 300 is about 5 seconds at 60 frames per second, and 10 at
    // 30.
    int _timeoutFrames = 300;
};

// Opens nothing itself: it lets the shop popup through the gate and waits until the awaited button
// registers.
class OpenNewShopPopupAfterStep : public ButtonAwaitingBehaviour {
public:
    Task<> ExecuteAsync(TutorialStepContext context, CancellationToken ct) const override {
        if (context.skipped) co_return;
        // Lives in the coroutine's frame, so the popup stays allowed across the wait below.
        const auto allowance = AllowPopupThrough<NewShopPopup>(context.gate);
        co_await AwaitButtonAsync(context, ct);
    }
};

/// The same, with the dim lifted meanwhile.
class WaitForScheduledPopupAfterStep : public OpenNewShopPopupAfterStep {
public:
    Task<> ExecuteAsync(TutorialStepContext context, CancellationToken ct) const override {
        if (context.skipped) co_return;
        co_await context.screen.HideOverlayAsync(ct);
        // Names the base class, so this is not a virtual call back into this method. The allowance
        // ends with the base's task, before the dim returns.
        co_await OpenNewShopPopupAfterStep::ExecuteAsync(context, ct);
        co_await context.screen.ShowAsync(ct);
    }
};

/// Offers the one-time free claim of a free resource, then waits for the shop like the above.
class OfferShopFreeClaimAfterStep final : public WaitForScheduledPopupAfterStep {
public:
    Task<> ExecuteAsync(TutorialStepContext context, CancellationToken ct) const override {
        // Offered before the wait, so the claim can be there when the shop comes. The skip test is
        // in the base's ExecuteAsync, so a skipped step makes the offer too.
        auto* free = context.Resolver.TryResolve<FreeResourcesService>();
        // A missing service or a refused offer is logged and no more; the wait for the shop goes
        // ahead.
        if (!free || !free->OfferTutorialFreeClaim(_freeResourceId))
            Log::Warning("[Tutorial] Free claim of '{}' was not offered (already taken or no pool).", _freeResourceId);
        return WaitForScheduledPopupAfterStep::ExecuteAsync(context, ct);
    }
    void Describe(Fields& f) override {
        WaitForScheduledPopupAfterStep::Describe(f);
        f.Optional("freeResourceId", _freeResourceId);
    }

private:
    std::string _freeResourceId = FreeResourceConfigEntry::ShopCoinsId;
};

/// Lets the pet's food popup alone through, with the dim lifted, until its free claim is there.
class WaitForFoodPopupAfterStep final : public ButtonAwaitingBehaviour {
public:
    WaitForFoodPopupAfterStep() : ButtonAwaitingBehaviour("free_food_claim") {}

    Task<> ExecuteAsync(TutorialStepContext context, CancellationToken ct) const override {
        if (context.skipped) co_return;
        co_await context.screen.HideOverlayAsync(ct);
        {
            // The inner block ends the allowance before the dim comes back.
            const auto allowance = AllowPopupThrough<TamagochiFoodPopup>(context.gate);
            co_await AwaitButtonAsync(context, ct);
        }
        co_await context.screen.ShowAsync(ct);
    }
};

/// Opens the gate to every popup meanwhile.
class WaitForScreenLoadAfterStep final : public ButtonAwaitingBehaviour {
public:
    Task<> ExecuteAsync(TutorialStepContext context, CancellationToken ct) const override {
        if (context.skipped) co_return;
        co_await context.screen.HideOverlayAsync(ct);
        {
            // The flag is lowered for all who read it: StallRecoveryTutorial, for one, takes it to
            // mean that no tutorial is running. The guard raises it again before the dim returns.
            context.gate.IsRunning = false;
            const ScopeExit close([&] { context.gate.IsRunning = true; });
            co_await AwaitButtonAsync(context, ct);
        }
        co_await context.screen.ShowAsync(ct);
    }
};

/// Waits for a room that is reached through the loading clouds.
template <class TState>
class WaitForRoom final : public IAfterStepBehaviour {
public:
    Task<> ExecuteAsync(TutorialStepContext context, CancellationToken ct) const override {
        if (context.skipped) co_return;
        // Not awaited, so the loading popup is allowed through without waiting for the dim to
        // fade.
        context.screen.HideOverlayAsync(ct).Forget();
        const auto allowance = AllowPopupThrough<LoadingPopupController>(context.gate);
        // The room's screen is awaited first and the closing of the clouds second, so the step
        // ends when the room is both there and uncovered.
        co_await context.ScreensService.WaitForScreenAsync<StateScreen<TState>>(ct);
        co_await context.PopupsService.WaitUntilClosed<LoadingPopupController>(ct);
        // Not awaited either: the tutorial can move on while the dim is still coming in.
        context.screen.ShowAsync(ct).Forget();
    }
};

using WaitForBuffChestScreen = WaitForRoom<BuffChestState>;
using WaitForTamagochiScreen = WaitForRoom<TamagochiState>;

} // namespace

// ButtonAwaitingBehaviour is not registered, being an abstract base. The two rooms are registered
// through aliases, which give the template's instances plain names.
REGISTER_TYPE(IAfterStepBehaviour, WaitSecondsAfterStep);
REGISTER_TYPE(IAfterStepBehaviour, OpenNewShopPopupAfterStep);
REGISTER_TYPE(IAfterStepBehaviour, WaitForScheduledPopupAfterStep);
REGISTER_TYPE(IAfterStepBehaviour, OfferShopFreeClaimAfterStep);
REGISTER_TYPE(IAfterStepBehaviour, WaitForFoodPopupAfterStep);
REGISTER_TYPE(IAfterStepBehaviour, WaitForScreenLoadAfterStep);
REGISTER_TYPE(IAfterStepBehaviour, WaitForBuffChestScreen);
REGISTER_TYPE(IAfterStepBehaviour, WaitForTamagochiScreen);

} // namespace Vostrelin
