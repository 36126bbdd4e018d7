/*
 * Builds the debug page that opens test popups, the shop, the UI kit and a sample rewards popup.
 * The test popups come in pairs, one through the popup service's schedule and one as a modal, so
 * the two ways of showing can be compared. Buttons fetch the service on press and do nothing
 * without it. Where a popup returns an answer, LogResultAsync waits for it in the background and
 * writes it to the log.
 */
#include "game/devtools/popups/TestPopups.h"
#include "game/devtools/popups/TestShopPopup.h"
#include "game/devtools/popups/UiKitPopup.h"
#include "game/devtools/sections/Sections.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/universal/UniversalRewardsService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {
namespace {

// Suspends until the popup gives its answer, which may be long after the button handler has
// returned. The handle and the prefix are therefore taken by value and live in the coroutine's
// frame.
Task<> LogResultAsync(ResultPopupHandle<bool> handle, std::string prefix) {
    const bool result = co_await handle.Result();
    Log::Info("[PopupTest] {}{}", prefix, result ? "OK" : "Cancel");
}

} // namespace

DebugSection& PopupDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Popups");
    // Gives null until the game is ready. The buttons below copy this lambda, which holds only the
    // cheats pointer, so it does not matter that the local goes away with Build.
    const auto popups = [cheats] { return Ready(cheats) ? cheats->Popups() : nullptr; };
    section.AddButton("Schedule Test1", [popups] {
        if (PopupService* service = popups()) service->ShowScheduled<TestPopup1>();
    });
    section.AddButton("Open Test1 Modal", [popups] {
        if (PopupService* service = popups()) service->ShowModal<TestPopup1>();
    });
    section.AddButton("Schedule Test2", [popups] {
        if (PopupService* service = popups()) service->ShowScheduled<TestPopup2>();
    });
    section.AddButton("Open Test2 Modal", [popups] {
        if (PopupService* service = popups()) service->ShowModal<TestPopup2>();
    });
    section.AddButton("Schedule Test3 (Ok/Cancel)", [popups] {
        if (PopupService* service = popups())
            LogResultAsync(service->ShowScheduled<TestPopup3>(), "Scheduled TestPopup3 result: ").Forget();
    });
    section.AddButton("Open Test3 Modal (Ok/Cancel)", [popups] {
        if (PopupService* service = popups())
            LogResultAsync(service->ShowModal<TestPopup3>(), "Modal TestPopup3 result: ").Forget();
    });
    section.AddButton("Schedule Shop", [popups] {
        if (PopupService* service = popups()) service->ShowScheduled<ShopPopup>();
    });
    section.AddButton("Open UI Kit", [popups] {
        if (PopupService* service = popups()) service->ShowModal<UiKitPopup>();
    });
    // As a league's end pays out: three currencies in the grid made for three, and a video that doubles them.
    section.AddButton("Open Universal Rewards", [cheats] {
        if (!Ready(cheats)) return;
        UniversalRewardsService* rewards = cheats->Services().TryResolve<UniversalRewardsService>();
        // A ready game does not promise that this service is registered, so it gets its own test.
        if (!rewards) return;
        // With the multiplier of 2, the video turns 30 rubies, 1500 coins and 5 food into 60, 3000
        // and 10.
        rewards->ShowRewardsPopupModal({.Rewards = {MakeReward(Currency::Rubies, 30), MakeReward(Currency::Coins, 1500),
                                                    MakeReward(Currency::Food, 5)},
                                        .Source = CurrencySource::Cheat,
                                        .MainLine = "GOLD LEAGUE",
                                        .AdditionalLine = "Finished at 2 position",
                                        .ShowRV = true,
                                        .MultiplierRewards = 2});
    });
    return section;
}

} // namespace Vostrelin
