/*
 * Fills the console page of the debug menu with groups of cheats and carries them out. Register
 * builds the rows: their getters and setters work on fields of this object, and the buttons act on
 * whatever those fields hold at the time of the press. An action that needs a game service looks
 * it up at that moment and, when it is absent, logs a warning or does nothing. Selectors deal in
 * row indices, which the enum table helpers turn into values and back.
 */
#include "game/devtools/DevConsoleOptions.h"

#include "engine/core/Enum.h"
#include "engine/core/Strings.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/debug/DebugMenu.h"
#include "game/backend/content/ContentHostRouter.h"
#include "game/device/time/TimeService.h"
#include "game/devtools/CheatUtility.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/levels/LevelController.h"

#include <charconv>

namespace Vostrelin {
namespace {

// Coins leaves the switch and shares the final return, so a value outside the enum also ends up as
// Coins.
Currency ToCurrency(CheatCurrencyType type) {
    switch (type) {
    case CheatCurrencyType::Rubies: return Currency::Rubies;
    case CheatCurrencyType::Skipits: return Currency::Skipits;
    case CheatCurrencyType::Coins: break;
    }
    return Currency::Coins;
}

/// Digits only, with blanks and underscores between the groups allowed and white space around them.
std::optional<uint64_t> ParseAmount(std::string_view text) {
    // The separators are dropped before parsing: " 1_000 000 " becomes "1000000".
    std::string digits;
    for (const char c : Strings::Trim(text))
        if (c != ' ' && c != '\t' && c != '_') digits += c;
    uint64_t amount = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), amount);
    // A parse that stops early is refused rather than cut short: "12a" reads 12 but ends before
    // the "a". A minus sign fails because the target is unsigned, and a number beyond 64 bits
    // fails with a range error.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return amount;
}

// Names come in table order. IndexOf and ValueAt count in the same order, so a selector's row
// number leads back to the right value even when the enum's numbers have gaps.
template <class E>
std::vector<std::string> NamesOf() {
    std::vector<std::string> names;
    for (const auto& entry : EnumTableOf<E>().entries)
        names.push_back(entry.name);
    return names;
}

template <class E>
int IndexOf(E value) {
    const auto& entries = EnumTableOf<E>().entries;
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (entries[index].value == static_cast<int>(value)) return static_cast<int>(index);
    // A value missing from the table shows as the first row.
    return 0;
}

template <class E>
E ValueAt(int index) {
    // The lookup is by position, not by the enum's number, and at checks the range. A negative
    // index turns into a huge one in the cast and is refused too.
    return static_cast<E>(EnumTableOf<E>().entries.at(static_cast<std::size_t>(index)).value);
}

} // namespace

void DevConsoleOptions::SetCheatCurrency() const {
    if (!_cheats || !_cheats->Currency()) {
        Log::Warning("[Cheat] Currency cheat: services not ready yet.");
        return;
    }
    // A blank text would fail the parse as well; testing it first gives a clearer message.
    if (Strings::IsBlank(_cheatCurrencyAmount)) {
        Log::Warning("[Cheat] Enter an amount first.");
        return;
    }
    const auto amount = ParseAmount(_cheatCurrencyAmount);
    if (!amount) {
        Log::Warning("[Cheat] Invalid amount '{}'. Use digits only, e.g. 1000000000.", _cheatCurrencyAmount);
        return;
    }
    const Currency currency = ToCurrency(_cheatCurrency);
    // The balance is replaced, not added to. It is passed as a double, which holds whole numbers
    // exactly up to 2^53.
    _cheats->Currency()->SetBalance(currency, static_cast<double>(*amount));
    Log::Info("[Cheat] Set {} balance to {}", EnumName(currency), *amount);
}

// Ignores the amount field, so it works while that is blank or holds something unreadable.
void DevConsoleOptions::SetCheatCurrencyToZero() const {
    if (!_cheats || !_cheats->Currency()) {
        Log::Warning("[Cheat] Currency cheat: services not ready yet.");
        return;
    }
    const Currency currency = ToCurrency(_cheatCurrency);
    _cheats->Currency()->SetBalance(currency, 0);
    Log::Info("[Cheat] Set {} balance to 0", EnumName(currency));
}

void DevConsoleOptions::SkipToCity() const {
    if (!_cheats || !_cheats->IsReady()) {
        Log::Warning("[Cheat] SkipToCity: services not ready yet.");
        return;
    }
    // The field counts cities from 1 and the controller gets an index from 0, so city 1 is passed
    // as 0. The task is started and not awaited, with a default token.
    _cheats->Level()->JumpToCityCheatAsync(_cheatTargetCity - 1, _cheats->StateMachine(), {}).Forget();
}

void DevConsoleOptions::SkipTime() const {
    if (!_cheats || !_cheats->Time()) {
        Log::Warning("[Cheat] SkipTime: TimeService not ready yet.");
        return;
    }
    // The three fields add up: 1 day, 2 hours and 30 minutes make one span of 26.5 hours.
    const TimeSpan span =
        TimeSpan::FromDays(_skipDays) + TimeSpan::FromHours(_skipHours) + TimeSpan::FromMinutes(_skipMinutes);
    if (span == TimeSpan::Zero()) {
        Log::Warning("[Cheat] SkipTime: set days/hours/minutes first.");
        return;
    }
    // The same span goes one of two ways: queued as an offline skip, or added to the clock's
    // offset right away.
    _skipOffline ? _cheats->Time()->QueueOfflineSkip(span) : _cheats->Time()->AddOffset(span);
}

// The enum's number is itself the factor, so a new speed needs a value equal to its multiplier.
void DevConsoleOptions::SetTimeScale(CheatTimeScale scale) {
    _timeScale = scale;
    Time::SetScale(static_cast<float>(scale));
    Log::Info("[Cheat] Time scale set to {}", static_cast<int>(scale));
}

void DevConsoleOptions::ApplyUpgradeLevel() const {
    // IsReady does not cover the upgrade controller, hence the extra test before the dereference.
    if (!_cheats || !_cheats->IsReady() || !_cheats->Upgrades()) {
        Log::Warning("[Cheat] Set Upgrade Level: services not ready yet.");
        return;
    }
    UpgradeController& upgrades = *_cheats->Upgrades();
    switch (_upgradeTarget) {
    case CheatUpgradeTarget::Slingshot: upgrades.SetUpgradeLevel(UpgradeCategory::Slingshot, _upgradeLevel); break;
    case CheatUpgradeTarget::Income: upgrades.SetUpgradeLevel(UpgradeCategory::Income, _upgradeLevel); break;
    case CheatUpgradeTarget::All: upgrades.SetAllUpgradeLevels(_upgradeLevel); break;
    case CheatUpgradeTarget::Pig: upgrades.SetUpgradeLevel(UpgradeCategory::Pig, _upgradeLevel); break;
    }
}

// The router has no accessor in CheatUtility, so it is resolved from the container. A dash stands
// for no router.
std::string DevConsoleOptions::ContentHost() const {
    const auto* router = _cheats ? _cheats->Services().TryResolve<ContentHostRouter>() : nullptr;
    return router ? ContentHostRouter::Label(router->ActiveHost()) : "-";
}

// Forces host 1, where UsePrimaryContentHost forces host 0. Without a router the press does
// nothing and logs nothing.
void DevConsoleOptions::UseMirrorContentHost() const {
    if (auto* router = _cheats ? _cheats->Services().TryResolve<ContentHostRouter>() : nullptr) router->ForceHost(1);
}

void DevConsoleOptions::UsePrimaryContentHost() const {
    if (auto* router = _cheats ? _cheats->Services().TryResolve<ContentHostRouter>() : nullptr) router->ForceHost(0);
}

// The rows capture this object, and the actions use the stored pointer, so both must live as long
// as the console can be used.
void DevConsoleOptions::Register(DebugPage& console, CheatUtility* cheats) {
    _cheats = cheats;
    // Registering again starts from an empty page, so the groups do not appear twice.
    console.Clear();

    DebugPage& currency = console.AddGroup("Currency Cheat");
    currency.AddSelector(
        "Currency", NamesOf<CheatCurrencyType>(), [this] { return IndexOf(_cheatCurrency); },
        [this](int index) { _cheatCurrency = ValueAt<CheatCurrencyType>(index); });
    currency.AddTextSelector(
        "Amount", [this] { return _cheatCurrencyAmount; },
        [this](std::string amount) { SetCheatCurrencyAmount(std::move(amount)); });
    currency.AddButton("Set", [this] { SetCheatCurrency(); });
    currency.AddButton("Set To Zero", [this] { SetCheatCurrencyToZero(); });

    DebugPage& city = console.AddGroup("City Cheat");
    // The cap is applied before the setter: an entry of 150 arrives as 99.
    city.AddNumber(
        "City (1 = first)", 1, [this] { return _cheatTargetCity; },
        [this](int value) { SetCheatTargetCity(std::min(value, 99)); });
    city.AddButton("Skip To City", [this] { SkipToCity(); });

    DebugPage& skip = console.AddGroup("Time Skip");
    skip.AddNumber("Days", 1, [this] { return _skipDays; }, [this](int value) { SetSkipDays(std::min(value, 3650)); });
    skip.AddNumber("Hours", 1, [this] { return _skipHours; }, [this](int value) { SetSkipHours(value); });
    skip.AddNumber("Minutes", 1, [this] { return _skipMinutes; }, [this](int value) { SetSkipMinutes(value); });
    // Only sets the flag; it takes effect when Skip Time is pressed.
    skip.AddToggle(
        "Offline (apply on next launch)", [this] { return _skipOffline; }, [this](bool on) { _skipOffline = on; });
    skip.AddButton("Skip Time", [this] { SkipTime(); });

    DebugPage& scale = console.AddGroup("Time Scale");
    // Unlike the currency and upgrade selectors, which wait for their button, this one applies the
    // choice at once.
    scale.AddSelector(
        "Speed", NamesOf<CheatTimeScale>(), [this] { return IndexOf(_timeScale); },
        [this](int index) { SetTimeScale(ValueAt<CheatTimeScale>(index)); });
    scale.AddButton("Reset Speed (x1)", [this] { ResetTimeScale(); });

    DebugPage& upgrade = console.AddGroup("Upgrade Cheat");
    upgrade.AddSelector(
        "Upgrade", NamesOf<CheatUpgradeTarget>(), [this] { return IndexOf(_upgradeTarget); },
        [this](int index) { _upgradeTarget = ValueAt<CheatUpgradeTarget>(index); });
    upgrade.AddNumber(
        "Level", 1, [this] { return _upgradeLevel; }, [this](int value) { SetUpgradeLevel(std::min(value, 999)); });
    upgrade.AddButton("Set Upgrade Level", [this] { ApplyUpgradeLevel(); });

    DebugPage& content = console.AddGroup("Content Delivery");
    content.AddDynamicInfo([this] { return "ContentHost: " + ContentHost(); });
    content.AddButton("UseMirrorContentHost", [this] { UseMirrorContentHost(); });
    content.AddButton("UsePrimaryContentHost", [this] { UsePrimaryContentHost(); });

    DebugPage& chunks = console.AddGroup("Chunks To Preload");
    // Pairs each key with the value used as its fallback. The names below run in parallel, so both
    // lists must keep the same order and length: the loop counts by this one and indexes the
    // other.
    constexpr std::pair<const char*, bool> switches[] = {
        {IsPlayUIActiveKey, true},        {IsPlayUIAnimationActiveKey, true},
        {IsLobbyUIActiveKey, true},       {IsLobbyUIAnimationActiveKey, true},
        {IsFailUIActiveKey, true},        {IsFailUIAnimationKey, true},
        {IsTerrainActiveKey, true},       {IsEnvActiveKey, true},
        {IsOnlyPumpkinsActiveKey, false}, {IsFinishActiveKey, true},
    };
    constexpr const char* names[] = {
        "IsPlayUIActive",       "IsPlayUIAnimationActive", "IsLobbyUIActive", "IsLobbyUIAnimationActive",
        "IsFailUIActive",       "IsFailUIAnimationActive", "IsTerrainActive", "IsEnvActive",
        "IsOnlyPumpkinsActive", "IsFinishActive"};
    for (std::size_t index = 0; index < std::size(switches); ++index) {
        const auto [key, fallback] = switches[index];
        // The key and fallback are captured by copy, since the loop's own variables are gone by
        // the time a toggle is used.
        chunks.AddToggle(
            names[index], [key, fallback] { return Switch(key, fallback); }, [key](bool on) { SetSwitch(key, on); });
    }

    DebugPage& remote = console.AddGroup("Remote Configs");
    remote.AddToggle(
        "Prod Client Configs", [] { return Switch("env_prod", false); }, [](bool on) { SetSwitch("env_prod", on); });
}

} // namespace Vostrelin
