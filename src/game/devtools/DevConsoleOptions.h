#pragma once

#include "engine/core/Runtime.h"
#include "game/common/Game.h"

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
class DevConsoleOptions final : public System {
public:
    static DevConsoleOptions& Current() { return GetSystem<DevConsoleOptions>(); }

    static constexpr char IsPlayUIActiveKey[] = "IsPlayUIActive";
    static constexpr char IsPlayUIAnimationActiveKey[] = "IsPlayUIAnimationActiveKey";
    static constexpr char IsLobbyUIActiveKey[] = "IsLobbyUIActive";
    static constexpr char IsLobbyUIAnimationActiveKey[] = "IsLobbyUIAnimationActiveKey";
    static constexpr char IsFailUIActiveKey[] = "IsFailUIActive";
    static constexpr char IsFailUIAnimationKey[] = "IsFailUIAnimationKey";
    static constexpr char IsTerrainActiveKey[] = "IsTerrainActive";
    static constexpr char IsEnvActiveKey[] = "IsEnvActive";
    static constexpr char IsOnlyPumpkinsActiveKey[] = "IsOnlyPumpkinsActive";
    static constexpr char IsFinishActiveKey[] = "IsFinishActive";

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
    bool IsPlayUIActive() const { return Switch(IsPlayUIActiveKey, true); }
    bool IsPlayUIAnimationActive() const { return Switch(IsPlayUIAnimationActiveKey, true); }
    bool IsLobbyUIActive() const { return Switch(IsLobbyUIActiveKey, true); }
    bool IsLobbyUIAnimationActive() const { return Switch(IsLobbyUIAnimationActiveKey, true); }
    bool IsFailUIActive() const { return Switch(IsFailUIActiveKey, true); }
    bool IsFailUIAnimationActive() const { return Switch(IsFailUIAnimationKey, true); }
    bool IsTerrainActive() const { return Switch(IsTerrainActiveKey, true); }
    bool IsEnvActive() const { return Switch(IsEnvActiveKey, true); }
    bool IsOnlyPumpkinsActive() const { return Switch(IsOnlyPumpkinsActiveKey, false); }
    bool IsFinishActive() const { return Switch(IsFinishActiveKey, true); }
    bool ProdEnv() const { return Switch("env_prod", false); }
    static void SetSwitch(std::string_view key, bool on);

    /// On only when the stored value is exactly 1.
    static bool Switch(std::string_view key, bool fallback);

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
