#pragma once

#include "engine/ui/debug/DebugMenu.h"
#include "game/devtools/CheatUtility.h"
#include "game/devtools/DevPanelBuilder.h"
#include "game/economy/rewards/IReward.h"

#include <filesystem>

namespace Engine {
class Camera;
}

namespace Vostrelin {

#define DEV_SECTION(Name)                                                                                              \
    class Name final : public IDevPanelBuilder {                                                                       \
    public:                                                                                                            \
        DebugSection& Build(DebugMenu& menu, CheatUtility* cheats) override;                                           \
    }

DEV_SECTION(UIDevPanelBuilder);
DEV_SECTION(SaveDevPanelBuilder);
DEV_SECTION(MoneyDevPanelBuilder);
DEV_SECTION(SkinsDevPanelBuilder);
DEV_SECTION(BundlesDevPanelBuilder);
DEV_SECTION(PromoCodesDevPanelBuilder);
DEV_SECTION(PopupDevPanelBuilder);
DEV_SECTION(ProgressDevPanelBuilder);
DEV_SECTION(AdDevPanelBuilder);
DEV_SECTION(OfflineDevPanelBuilder);
DEV_SECTION(AdPersonalizationDevPanelBuilder);
DEV_SECTION(FacebookDevPanelBuilder);
DEV_SECTION(TikTokDevPanelBuilder);
DEV_SECTION(SkanDevPanelBuilder);
DEV_SECTION(UpgradesDevPanelBuilder);
DEV_SECTION(BuffsDevPanelBuilder);
DEV_SECTION(TutorialDevPanelBuilder);
DEV_SECTION(SwagDevPanelBuilder);
DEV_SECTION(GigaMogDevPanelBuilder);
DEV_SECTION(SigmaBoxDevPanelBuilder);
DEV_SECTION(RateUsDevPanelBuilder);
DEV_SECTION(CloudSaveDevPanelBuilder);
DEV_SECTION(SoftUpdateDevPanelBuilder);
DEV_SECTION(UnitsDevPanelBuilder);
DEV_SECTION(LeaguesDevPanelBuilder);
DEV_SECTION(WeeklyLeaguesDevPanelBuilder);
DEV_SECTION(DailyTasksDevPanelBuilder);
DEV_SECTION(FlightRewardsDevPanelBuilder);
DEV_SECTION(MultiplierDevPanelBuilder);
DEV_SECTION(ShopDevPanelBuilder);
DEV_SECTION(PiggyDevPanel);
DEV_SECTION(MultiplayerDevPanelBuilder);
DEV_SECTION(LeaderboardDevPanelBuilder);
DEV_SECTION(YardsDevPanelBuilder);

#undef DEV_SECTION

/// Switches the flight presets and the economy between their main and test remote-config keys; a switch is kept
/// across launches until it is switched off.
class TestConfigsDevPanelBuilder final : public IDevPanelBuilder {
public:
    DebugSection& Build(DebugMenu& menu, CheatUtility* cheats) override;

    /// Stores the switch and logs the key now read; with the services there, the pig's flight is rebuilt from it.
    static void SetPresetsTest(CheatUtility* cheats, bool on);
    /// The same for the economy, which is reloaded.
    static void SetEconomyTest(CheatUtility* cheats, bool on);
};

/// Ends the app with a native crash on a second tap within the window of the first; the arming survives rebuilds.
class CrashDevPanelBuilder final : public IDevPanelBuilder {
public:
    static constexpr float ArmSeconds = 2;

    DebugSection& Build(DebugMenu& menu, CheatUtility* cheats) override;

private:
    /// Real seconds since start-up of the tap that armed it.
    float _armedAt = -Infinity;
};

/// Keeps the poses it edits across rebuilds, starting from the framings the cameras were tuned with; nothing moves
/// until one is applied.
class CameraDevPanelBuilder final : public IDevPanelBuilder {
public:
    DebugSection& Build(DebugMenu& menu, CheatUtility* cheats) override;

    /// Adds the delta to the flight camera's follow offset again at each press, once it follows something.
    void ApplyPlayDeltaOffset(CheatUtility* cheats) const;
    /// Zero, not the scene's own offset.
    static void ResetPlayOffset(CheatUtility* cheats);
    void ApplyLobbyPose(CheatUtility* cheats) const;
    void ApplyLaunchPose(CheatUtility* cheats) const;
    /// Places the state's camera point's own camera; nothing without one.
    static void ApplyPoseForState(CheatUtility* cheats, Type stateType, Vector3 pos, Vector3 rotEuler);

private:
    Vector3 _lobbyPos{17.28f, 16.24f, -27.27f};
    Vector3 _lobbyRotEuler{25.5f, -42.19f, 0};
    Vector3 _launchPos{0, 14.63f, -25.01f};
    Vector3 _launchRotEuler{22, 0, 0};
    Vector3 _playDeltaOffset{2, 0, 0};
};

/// Keeps what it last set the particle renderers to, which is what its toggle shows, across rebuilds.
class RenderDevPanelBuilder final : public IDevPanelBuilder {
public:
    DebugSection& Build(DebugMenu& menu, CheatUtility* cheats) override;

private:
    bool _particleRenderersEnabled = true;
    bool _particlesAlwaysSimulate = false;
};

/// Switches the flight tools on the current pig, and copies or deletes the recorded flights.
class BotFlightsDevPanelBuilder final : public IDevPanelBuilder {
public:
    DebugSection& Build(DebugMenu& menu, CheatUtility* cheats) override;

    /// The recordings' names, sorted, as the pickers show them.
    const std::vector<std::string>& Recordings();
    /// The file of entry `index` of the list last shown, so a file added or removed since then moves nothing;
    /// empty when there is no such entry.
    std::filesystem::path PathOf(int index) const;
    void CopyRecording(int index);
    /// Deletes the recording and the editor's companion file beside it, whichever exist.
    void DeleteRecording(int index);

private:
    std::vector<std::string> _recordings;
};

/// Keeps the chosen level across rebuilds.
class TamagotchiDevPanelBuilder final : public IDevPanelBuilder {
public:
    DebugSection& Build(DebugMenu& menu, CheatUtility* cheats) override;

private:
    int _level = 0;
};

/// Keeps the chosen spans across launches.
class TimeDevPanelBuilder final : public IDevPanelBuilder {
public:
    DebugSection& Build(DebugMenu& menu, CheatUtility* cheats) override;

private:
    int _days = 0;
    int _hours = 0;
    int _minutes = 0;
};

/// What the money section's custom amount credits: a finite number above 0, or nothing.
std::optional<double> ParseCustomCoins(std::string_view text);

/// A reward list as the reward rows read it, one entry per reward joined by ", ": "Coins x500" (the amount rounded half
/// away from zero), "SwagBox x1", "NoAds", or "?" for any other kind; empty for an empty list.
std::string RewardsText(const RewardList& rewards);

/// The index of the preset nearest to the value; of two as near, the earlier.
int NearestPreset(const std::vector<float>& presets, float value);
/// Of the cameras drawn over the main one, the first that draws the interface's layer; none without a main camera.
Camera* FindUiCamera();

/// True when the services that most rows need are there.
inline bool Ready(const CheatUtility* cheats) {
    return cheats && cheats->IsReady();
}

} // namespace Vostrelin
