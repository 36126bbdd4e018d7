#pragma once

#include "engine/core/Runtime.h"
#include "game/common/Game.h"
#include "game/config/DeveloperSwitches.h"

namespace Engine {
class DebugPage;
}

namespace Vostrelin {

class CheatUtility;

enum class CheatCurrencyType { Coins = 0, Rubies = 1, Skipits = 2 };
enum class CheatTimeScale { x1 = 1, x2 = 2, x3 = 3, x4 = 4, x5 = 5 };
enum class CheatUpgradeTarget { Pig = 0, Slingshot = 1, Income = 2, All = 3 };

/// The game's options in the developer console: currency, city, time, speed and upgrade cheats, the content host,
/// and switches that leave parts of the level and the screens out. The switches are kept in the preferences and
/// read through `Current()` in every build; the console shows the options only with developer features on.
class DevConsoleOptions final : public System, public DeveloperSwitches {
public:
    static DevConsoleOptions& Current() { return GetSystem<DevConsoleOptions>(); }

    /// Fills the console's page. Called once, with developer features on.
    void Register(DebugPage& console, CheatUtility* cheats);

    // Currency cheat
    CheatCurrencyType CheatCurrency() const { return _cheatCurrency; }
    void SetCheatCurrencyType(CheatCurrencyType type) { _cheatCurrency = type; }
    const std::string& CheatCurrencyAmount() const { return _cheatCurrencyAmount; }
    void SetCheatCurrencyAmount(std::optional<std::string> amount) { _cheatCurrencyAmount = amount.value_or(""); }
    void SetCheatCurrency() const;
    void SetCheatCurrencyToZero() const;

    // City cheat, counted from 1
    int CheatTargetCity() const { return _cheatTargetCity; }
    void SetCheatTargetCity(int city) { _cheatTargetCity = std::max(1, city); }
    void SkipToCity() const;

    // Time skip
    int SkipDays() const { return _skipDays; }
    void SetSkipDays(int days) { _skipDays = std::max(0, days); }
    int SkipHours() const { return _skipHours; }
    void SetSkipHours(int hours) { _skipHours = std::clamp(hours, 0, 23); }
    int SkipMinutes() const { return _skipMinutes; }
    void SetSkipMinutes(int minutes) { _skipMinutes = std::clamp(minutes, 0, 59); }
    /// Whether a skip is played as offline time at the next launch rather than moving the clock now.
    bool SkipOffline() const { return _skipOffline; }
    void SetSkipOffline(bool offline) { _skipOffline = offline; }
    void SkipTime() const;

    // Time scale
    CheatTimeScale TimeScale() const { return _timeScale; }
    void SetTimeScale(CheatTimeScale scale);
    void ResetTimeScale() { SetTimeScale(CheatTimeScale::x1); }

    // Upgrade cheat
    CheatUpgradeTarget UpgradeTarget() const { return _upgradeTarget; }
    void SetUpgradeTarget(CheatUpgradeTarget target) { _upgradeTarget = target; }
    int UpgradeLevel() const { return _upgradeLevel; }
    void SetUpgradeLevel(int level) { _upgradeLevel = std::max(0, level); }
    void ApplyUpgradeLevel() const;

    // Content delivery
    std::string ContentHost() const;
    void UseMirrorContentHost() const;
    void UsePrimaryContentHost() const;

    // Parts of the game to leave out

private:
    CheatUtility* _cheats = nullptr;
    CheatCurrencyType _cheatCurrency = CheatCurrencyType::Coins;
    std::string _cheatCurrencyAmount = "1000";
    int _cheatTargetCity = 1;
    int _skipDays = 0;
    int _skipHours = 0;
    int _skipMinutes = 0;
    bool _skipOffline = false;
    CheatTimeScale _timeScale = CheatTimeScale::x1;
    CheatUpgradeTarget _upgradeTarget = CheatUpgradeTarget::Pig;
    int _upgradeLevel = 5;
};

} // namespace Vostrelin
