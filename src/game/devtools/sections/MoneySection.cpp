/*
 * Builds the "Money" section: buttons and an input that add, remove or clear the player's
 * currencies, plus tools for the ruby price, pet food, race tickets and nitro. Amounts take one of
 * two local ways: Grant hands out a reward through the reward service, and Add credits the wallet
 * directly. Race tickets are changed by the race backend instead, and its refusals are logged by
 * WarnIfRefused. The callbacks check that the game is ready, or that their service exists, each
 * time they run. The typed amount is parsed here too, and the parser is also offered to other code
 * as ParseCustomCoins.
 */
#include "engine/core/Enum.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Strings.h"
#include "game/devtools/sections/Sections.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/RewardService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/nitro/NitroConfig.h"
#include "game/flight/nitro/NitroService.h"
#include "game/pet/TamagochiController.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/ui/states/GameStateMachine.h"

#include <charconv>

namespace Vostrelin {

// Declared out here because inside the unnamed namespace below it would be a different class. The
// name alone is enough for ChangeStateAsync in this code.
class LobbyState;

namespace {

/// A finite amount above 0, in any number style; nothing otherwise. Not-a-number and infinities are refused.
std::optional<double> ParseCustomAmount(std::string_view text) {
    std::string digits;
    // Commas are dropped as thousands separators, so "1,500.50" is read as 1500.5.
    for (const char c : Strings::Trim(text))
        if (c != ',') digits += c;
    // from_chars doesn't accept a leading plus, so one is taken off. A second one stays and makes
    // the text fail: "++5" gives nothing.
    if (!digits.empty() && digits.front() == '+') digits.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text has to be used up: "12abc" stops after 12 and is refused, while "1e3" is read
    // to its end and gives 1000. A number too large for a double, such as "1e999", comes back as
    // an error and is refused here as well.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    // from_chars reads "inf" and "nan" as valid numbers, so they have to be turned away
    // separately. Zero and negative amounts end here too.
    if (!std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

// Starts the reward and doesn't wait for it, so the balance need not have changed when this
// returns. The source is recorded as Reward, where Add records Cheat.
void Grant(CheatUtility* cheats, Currency currency, double amount) {
    if (!Ready(cheats)) return;
    cheats->Rewards()
        ->AcquireReward(std::make_shared<CurrencyReward>(currency, amount), {}, CurrencySource::Reward)
        .Forget();
}

/// The race backend's refusals reach the log only; the balances shown elsewhere follow its answer.
Task<> WarnIfRefused(Task<RaceFunctionResult> call) {
    const RaceFunctionResult result = co_await call;
    if (!result.Ok) Log::Warning("[Cheats] Race tickets: {}", result.Error);
}

void Add(CheatUtility* cheats, Currency currency, double amount) {
    if (Ready(cheats)) cheats->Currency()->Add(currency, amount, false, CurrencySource::Cheat);
}

void SwitchRubyPrice(CheatUtility* cheats) {
    if (!Ready(cheats)) return;
    RazUvorOziz& data = cheats->Save()->GameData();
    // A negative RubyPriceCity means that the old price applies. In that case the index before the
    // current one is stored, otherwise the current one: at economy index 3, the old price leads to
    // 2 and the city price to 3. The max keeps the earlier index from falling below 0.
    data.rubyOldPriceCity = data.RubyPriceCity() < 0 ? std::max(0, data.economyLevelIndex - 1) : data.economyLevelIndex;
    cheats->Save()->SaveGame();
    // The value is saved before the lobby is entered. If a state change is already running, no
    // second one is started, and the new value simply stays in the save.
    if (!cheats->StateMachine()->IsTransitioning()) cheats->StateMachine()->ChangeStateAsync<LobbyState>().Forget();
}

std::string RubyPriceStatus(CheatUtility* cheats) {
    // The upgrade controller is needed as well, since the cost at the end of the line comes from
    // it.
    if (!Ready(cheats) || !cheats->Upgrades()) return "Ruby price: waiting for the game…";
    const RazUvorOziz& data = cheats->Save()->GameData();
    return fmt::format("Ruby price: economy index {}, old price kept in {} → {}, next ruby upgrade costs {}",
                       data.economyLevelIndex, data.rubyOldPriceCity,
                       data.RubyPriceCity() < 0 ? "old price" : "city price", cheats->Upgrades()->GetRubyUpgradeCost());
}

} // namespace

// The parser above is local to this unit; this function gives other code access to the same rules.
std::optional<double> ParseCustomCoins(std::string_view text) {
    return ParseCustomAmount(text);
}

DebugSection& MoneyDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Money");
    for (const Currency currency : EnumValues<Currency>()) {
        // Race tickets are cleared through the server further down, not in the local wallet, and
        // nitro gets no clear button here.
        if (currency == Currency::Tickets || currency == Currency::Nitro) continue;
        section.AddButton(fmt::format("Clear {}", EnumName(currency)), [cheats, currency] {
            if (!Ready(cheats)) return;
            CurrencyService& wallet = *cheats->Currency();
            // Clearing means spending the exact balance, read at the press. An empty wallet is
            // skipped, so no spend of 0 is recorded.
            if (const double balance = wallet.GetBalance(currency); balance > 0)
                wallet.TrySpend(currency, balance, CurrencySource::Cheat);
        });
    }
    // The field shows the coin balance, but what is typed is added to it and doesn't replace it:
    // 500 typed at a balance of 200 makes 700. Text that the parser refuses is ignored.
    section.AddInput(
        "Add Coins (custom)",
        [cheats] { return Ready(cheats) ? FormatNumber(cheats->Currency()->GetBalance(Currency::Coins), "0") : "0"; },
        [cheats](const std::string& text) {
            if (const auto amount = ParseCustomAmount(text)) Add(cheats, Currency::Coins, *amount);
        });
    // The smaller grants fly through the reward model; the larger ones are credited at once.
    section.AddButton("Add Money 1000", [cheats] { Grant(cheats, Currency::Coins, 1000); });
    // The callbacks copy label and amount by value, which they must, because the list they come
    // from is gone after the loop.
    for (const auto& [label, amount] : {std::pair{"Add Money 10000", 10000.0}, std::pair{"Add Money 100000", 100000.0},
                                        std::pair{"Add Money 1000000000", 1000000000.0}})
        section.AddButton(label, [=] { Add(cheats, Currency::Coins, amount); });
    for (const auto& [label, amount] : {std::pair{"Add Rubies 1", 1.0}, std::pair{"Add Rubies 10", 10.0}})
        section.AddButton(label, [=] { Grant(cheats, Currency::Rubies, amount); });
    for (const auto& [label, amount] : {std::pair{"Add Rubies 100", 100.0}, std::pair{"Add Rubies 1000", 1000.0},
                                        std::pair{"Add Rubies 10000", 10000.0}})
        section.AddButton(label, [=] { Add(cheats, Currency::Rubies, amount); });
    section.AddButton("Ruby price: old / city price in this city", [cheats] { SwitchRubyPrice(cheats); });
    section.AddDynamicInfo([cheats] { return RubyPriceStatus(cheats); });
    for (const auto& [label, count] :
         {std::pair{"Add Food 2", 2}, std::pair{"Add Food 20", 20}, std::pair{"Add Food 200", 200}})
        section.AddButton(label, [cheats, count] {
            if (TamagochiController* pet = Ready(cheats) ? cheats->Tamagotchi() : nullptr)
                pet->CheatAddFood(FoodType::CheeseBurger, count);
        });
    for (const auto& [label, amount] : {std::pair{"Add Skipits 1", 1.0}, std::pair{"Add Skipits 10", 10.0}})
        section.AddButton(label, [=] { Add(cheats, Currency::Skipits, amount); });
    section.AddButton("Remove Skipits 1", [cheats] {
        // The amount is a fixed 1 and isn't trimmed to the balance, as the pig dollar buttons
        // below do; the outcome is left to TrySpend.
        if (Ready(cheats)) cheats->Currency()->TrySpend(Currency::Skipits, 1, CurrencySource::Cheat);
    });
    for (const auto& [label, amount] :
         {std::pair{"Add Pig dollars 100", 100.0}, std::pair{"Add Pig dollars 1000", 1000.0},
          std::pair{"Add Pig dollars 10000", 10000.0}})
        section.AddButton(label, [=] { Add(cheats, Currency::MpDollar, amount); });
    // Never more than the balance, so these never fail.
    for (const auto& [label, amount] :
         {std::pair{"Remove Pig dollars 100", 100.0}, std::pair{"Remove Pig dollars 1000", 1000.0}}) {
        section.AddButton(label, [=] {
            if (!Ready(cheats)) return;
            CurrencyService& wallet = *cheats->Currency();
            // With 40 in the wallet, the button for 100 spends 40 and leaves 0.
            wallet.TrySpend(Currency::MpDollar, std::min(amount, wallet.GetBalance(Currency::MpDollar)),
                            CurrencySource::Cheat);
        });
    }
    // The server is sent a difference and not a new total, so removal is the same call with -1.
    for (const auto& [label, delta] :
         {std::pair{"Add Race tickets 1 (server)", 1}, std::pair{"Add Race tickets 10 (server)", 10},
          std::pair{"Remove Race tickets 1 (server)", -1}})
        section.AddButton(label, [=] {
            if (Ready(cheats) && cheats->RaceProfile())
                WarnIfRefused(cheats->RaceProfile()->DevAddTicketsAsync(delta, {})).Forget();
        });
    // Sends a fixed 0 instead of a difference, so the current number of tickets doesn't have to be
    // known first. The other optional values are passed as absent.
    section.AddButton("Clear Race tickets (server)", [=] {
        if (Ready(cheats) && cheats->RaceProfile())
            WarnIfRefused(cheats->RaceProfile()->DevSetAsync(0, std::nullopt, std::nullopt, false, {})).Forget();
    });
    // The nitro's own tools, after the currencies.
    section.AddButton("Claim Free Nitro", [cheats] {
        if (NitroService* nitro = cheats ? cheats->Services().TryResolve<NitroService>() : nullptr)
            nitro->ClaimFreeNitro();
    });
    // Writes the settings in force at the moment of the press to the log as JSON; nothing appears
    // in the menu itself.
    section.AddButton("Log Nitro Settings", [cheats] {
        if (NitroConfig* config = cheats ? cheats->Services().TryResolve<NitroConfig>() : nullptr)
            Log::Info("[DEV] Nitro settings: {}", config->GetRemoteConfig().ToJson());
    });
    return section;
}

} // namespace Vostrelin
