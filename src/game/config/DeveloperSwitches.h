#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The developer's switches that leave parts of the game out, to see what they cost. The developer panel sets them;
/// they are kept in the preferences, and the city, the lobby and the screens read them here.
struct DeveloperSwitches {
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

    static bool IsPlayUIActive() { return Switch(IsPlayUIActiveKey, true); }
    static bool IsPlayUIAnimationActive() { return Switch(IsPlayUIAnimationActiveKey, true); }
    static bool IsLobbyUIActive() { return Switch(IsLobbyUIActiveKey, true); }
    static bool IsLobbyUIAnimationActive() { return Switch(IsLobbyUIAnimationActiveKey, true); }
    static bool IsFailUIActive() { return Switch(IsFailUIActiveKey, true); }
    static bool IsFailUIAnimationActive() { return Switch(IsFailUIAnimationKey, true); }
    static bool IsTerrainActive() { return Switch(IsTerrainActiveKey, true); }
    static bool IsEnvActive() { return Switch(IsEnvActiveKey, true); }
    static bool IsOnlyPumpkinsActive() { return Switch(IsOnlyPumpkinsActiveKey, false); }
    static bool IsFinishActive() { return Switch(IsFinishActiveKey, true); }
    static bool ProdEnv() { return Switch("env_prod", false); }

    static void SetSwitch(std::string_view key, bool on);
    /// On only when the stored value is exactly 1.
    static bool Switch(std::string_view key, bool fallback);
};

} // namespace Vostrelin
