#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/IService.h"
#include "game/race/RaceResultPage.h"
#include "game/race/match/RoundClock.h"
#include "game/race/match/Standing.h"
#include "game/race/protocol/MultiplayerMessages.h"
#include "game/race/protocol/RaceRoomData.h"
#include "game/race/rooms/MultiplayerRoomService.h"

namespace Vostrelin {

class AppPauseWatcher;
class GameStateMachine;
class GiantSync;
class IMultiplayerNetwork;
class LevelController;
class MobileJoystick;
class MultiplayerGhost;
class MultiplayerHud;
class MultiplayerMode;
class MultiplayerPopups;
class MultiplayerService;
class NearCrashService;
class PigController;
class PopupService;
class RaceBots;
class RaceInterstitials;
class RacePlayScreen;
class RaceResultPage;
class RaceStartLine;
class UILayerProvider;
struct GiantRacer;

/// Where a round stands on this device.
enum class MatchPhase : int32_t {
    Idle = 0,
    /// The race city and the launch state are being prepared.
    Loading = 1,
    /// Loaded and told the others; waiting for Go.
    WaitingForPlayers = 2,
    /// Go is known; the countdown words run until it.
    Countdown = 3,
    /// Launching is allowed.
    Playing = 4,
    /// Over on this device; finals and results are being gathered.
    Ending = 5,
    Results = 6,
    /// Back to the race menu and the room.
    Returning = 7,
};

std::string_view PhaseName(MatchPhase phase);

/// Races one round on this device, from the room's start of it to the return to the race menu: it loads the race
/// city, keeps a record of every other racer, counts down to Go on the shared server clock, runs the race clock,
/// takes the others' messages, ends the round, ranks the racers and shows the results. The room's host also decides
/// Go, drops racers that do not load, flies the bots, collects the finals and sends the results.
///
/// Every loop and wait of a round takes the round's token; resetting the round cancels them all, and the way back
/// always ends in `Idle`. Everything runs on the main thread.
class MultiplayerMatchService final : public IService, public IDisposable {
public:
    static constexpr char LogTag[] = "[MpMatch]";
    /// Longest wait for the race menu and its city on the way back.
    static constexpr float LobbyReadyTimeoutSeconds = 30;
    /// Longest wait for a running state change before the service changes state itself.
    static constexpr float StateChangeTimeoutSeconds = 10;
    /// Before a crashed bot is launched again.
    static constexpr float RespawnDelaySeconds = 0.25f;
    /// How far ahead along a racer's last known velocity the giants aim.
    static constexpr float GiantAimLeadSeconds = 0.5f;
    /// A longer gap between two silence checks resets every racer's last-message time.
    static constexpr float SilenceCheckGraceSeconds = 1;
    /// After this device stood still for longer than the silence time-out, the room has this long to be heard again
    /// before the device takes itself for dropped.
    static constexpr float StandstillWordSeconds = 3;
    static constexpr float SpeedometerFadeSeconds = 0.3f;
    static constexpr float FallRespawnSeconds = 1.75f;
    static constexpr float FinishRespawnSeconds = 2;
    static constexpr float RecordFadeSeconds = 0.25f;
    static constexpr float TimeIsOverSeconds = 1.5f;
    static constexpr char NoSeatNickname[] = "PLAYER";
    static constexpr char CutShortReason[] = "cut short by the host";
    static constexpr char StartFailedReason[] = "Could not start the race";
    static constexpr char RespawnFailedReason[] = "Could not return to the slingshot";
    static constexpr char ConnectionLostReason[] = "Connection lost";
    static constexpr char WaitingStatus[] = "WAITING FOR PLAYERS...";

    MultiplayerMatchService(MultiplayerMode& mode, IMultiplayerNetwork& network, MultiplayerRoomService& room,
                            Lazy<MultiplayerPopups> ui, LevelController& level, NearCrashService& nearCrash,
                            PopupService& popups, UILayerProvider& layers, MobileJoystick& joystick,
                            Lazy<RaceBots> bots, Container& resolver);
    ~MultiplayerMatchService() override;

    void Dispose() override;

    MatchPhase Phase() const { return _phase; }
    bool IsActive() const { return _phase != MatchPhase::Idle; }
    /// 0 when no round runs.
    int32_t RoundId() const;
    bool LocalFinished() const { return _localFinished; }
    /// 1 after a finish, else the best progress 0..1.
    float LocalProgress() const { return _localFinished ? 1.0f : _localBest; }
    int32_t LocalAttempts() const { return _localAttempts; }
    /// The race city's track length in metres; 0 before one is loaded.
    float TargetDistance() const { return _targetDistance; }
    /// At the current server time once Go is known, else 0.
    float SecondsLeft() const;
    /// Go is known on this device.
    bool HasClock() const { return _hasClock; }
    const RoundClock& Clock() const { return _clock; }
    /// A developer's line: the round, its phase, the time left and the live standings.
    std::string Status() const;
    /// Ranked, while a round is known; empty when idle.
    std::vector<Standing> LiveStandings() const;
    /// Developer action: on the host, racing, with Go known, the race ends now for everybody.
    void EndRaceNow();
    /// The player's way out of a race under way: Escape, or a phone's back key, asks whether to leave the room, and
    /// leaving ends the round here as any lost room does, while the others see this racer leave.
    Task<> AskToLeaveAsync();

    // Progress and metres on the loaded race city
    float ProgressAt(float worldZ) const;
    float ProgressOf(float metres) const;
    /// Whole metres shown for a progress.
    int Metres(float progress) const;

    /// The room seat of a racer of the running round: the local seat taken at the start, the racer's own, or the
    /// room's.
    bool TryGetRaceSeat(std::string_view id, RosterEntry& seat);
    /// The input with the seat's icon, trophies and (unless empty) nickname.
    StandingInput WithSeat(StandingInput input);

    /// After each phase change and each change of what the race shows; listeners read the properties again.
    Event<> OnRaceChanged;
    /// Once per round, when the standings are applied, before the result screen.
    Event<const std::vector<Standing>&> OnRaceResults;
    /// The round was given up without a result for this player: the room was lost, or the host dropped this device.
    Event<> OnRaceAborted;
    /// After each local flight of a race: finished, metres, flight milliseconds (0 when unknown), struck.
    Event<bool, float, int64_t, bool> OnLocalFlightEnded;

private:
    /// Another racer of the round, person or bot; the local player is never one.
    struct Player {
        std::string Id;
        std::string Nickname;
        /// Among the other racers of the round's list, from 0; orders the race screen's rows and the ghosts.
        int32_t Slot = 0;
        bool HasSeat = false;
        RosterEntry Seat;
        bool IsBot = false;
        int32_t BotIndex = 0;
        int32_t BotSeed = 0;
        int32_t Attempts = 0;
        bool HasPose = false;
        GhostPose LastPose;
        bool HasBody = false;
        Vector3 BodyPosition{0};
        Quaternion BodyRotation{};
        bool Loaded = false;
        /// Left, dropped, silent or never loaded; never cleared within a round.
        bool Left = false;
        bool Finished = false;
        int64_t BestFlightMs = 0;
        /// Go plus the pose time of its first flying pose, or, for a bot flown here, its launch.
        int64_t FlightStartServerMs = 0;
        float Best = 0;
        /// As last shown on the live leaderboard.
        float ShownBest = 0;
        bool HasFinal = false;
        /// Real time of its last message.
        double LastMessageAt = 0;
        Ref<MultiplayerGhost> Ghost;
    };

    // Shared helpers (phases, racers and events)
    int64_t Now() const;
    std::string LocalId() const;
    bool IsRunning() const { return _phase == MatchPhase::Countdown || _phase == MatchPhase::Playing; }
    bool IsHost() const;
    void SetPhase(MatchPhase phase, bool raise = true);
    Player* FindPlayer(std::string_view id);
    std::vector<Player*> PlayersInMapOrder();
    std::vector<Player*> PlayersBySlot();
    /// This racer as this device knows it: its own final, never left.
    StandingInput LocalInput();
    std::vector<StandingInput> StandingInputs();
    std::vector<Standing> Standings();
    CancellationToken RoundToken() const;
    GameStateMachine& StateMachine();
    RaceResultPage& ResultState();
    MultiplayerService& Looks();
    RaceInterstitials& Interstitials();
    RaceStartLine& StartLine();
    RaceBots* Bots();
    void SubscribeBots();

    // Round start, loading and the host's start
    void HandleRoundStarting(const RoundStart& start);
    void ClearRoundVisuals();
    void ResetRound();
    void WatchPause();
    Task<> LoadRoundAsync(CancellationToken ct);
    Task<> GoToSlingshotAsync(CancellationToken ct);
    Task<> HostStartWhenLoadedAsync(CancellationToken ct);
    void ApplyGo(int64_t goServerMs);
    void StartRound();

    // Countdown, race clock and silence watch
    Task<> RunCountdownAsync(CancellationToken ct);
    Task<> RunClockAsync(CancellationToken ct);
    Task<> WatchSilenceAsync(CancellationToken ct);
    void ApplyEndAt(int64_t endServerMs);
    void HostEndRaceBy(int64_t endServerMs, std::string_view why);

    // Round end, results and the way back
    Task<> EndRoundAsync();
    Task<> HostCollectFinalsAsync(CancellationToken ct);
    Task<> AwaitResultsAsync(CancellationToken ct);
    void HandleResults(const std::vector<ResultEntry>& results);
    std::optional<std::string> WrongResults(const std::vector<ResultEntry>& results) const;
    void ApplyResults(const std::vector<ResultEntry>& results);
    void ApplyStandings(std::vector<Standing> standings);
    Task<> ShowResultsAsync(std::vector<Standing> standings, CancellationToken ct);
    Task<> ReturnToRoomAsync(bool quickRace, RaceResultChoice choice);
    Task<> ReturnToOwnCityAsync();
    Task<> EnsureCloudsShownAsync();
    Task<> CloseCloudsAsync();
    void FadeOutFlightMusic();
    Task<> WaitForStateChangeAsync();
    Task<> WaitForRaceMenuAsync();

    // Leavers, host changes, pause and abort
    void HandleMessage(const std::string& fromId, const Bytes& payload);
    void HandlePose(Player& player, const GhostPose& pose, bool botPose, const MultiplayerMessage& message);
    void HandleProgress(Player& player, int32_t attempt, float bestProgress);
    void RaiseProgress(Player& player, float progress);
    void MarkFinished(Player& player, int64_t bestFlightMs);
    void MarkLeft(Player& player);
    void HandleDropped(const std::vector<std::string>& ids);
    void HandlePlayerGone(const std::string& id);
    void EndAlone();
    Task<> ResultsAloneAsync();
    void HandleHostChanged();
    void HandlePause(bool paused);
    void HandOverHostWhileAway();
    void HandleLeftRoom(const std::optional<std::string>& reason);
    Task<> AbortAsync(std::optional<std::string> reason);
    Task<> SitOutAsync();

    // The local racer
    void SubscribeLocalPig();
    void UnsubscribeLocalPig();
    void HandleLocalLaunch();
    void HandleLocalStruck();
    void HandleLocalFlightFinished(float metres);
    void HandleLocalFinished();
    void DropFlightBonuses();
    void LockJoystick();
    void UnlockJoystick();
    void FadeDistanceLabel();
    void SetRecordAlone(bool alone, float fadeSeconds);
    void RefreshLeaderboard();
    void EnableSlingshotRope();
    Task<> RespawnAsync(float delaySeconds, CancellationToken ct);

    // Pose streaming and racer indicators
    Task<> StreamPosesAsync(CancellationToken ct);
    Task<> TrackIndicatorsAsync(CancellationToken ct);
    GhostPose LocalPose() const;

    // Bots in the round
    std::vector<Player*> RacingBots();
    bool SpawnBot(const Player& bot);
    void SpawnBots();
    void LaunchBots();
    void StreamBotPoses(double now);
    void HandleBotLaunched(const std::string& id);
    void HandleBotCrashed(const std::string& id, float metres);
    void HandleBotFinished(const std::string& id);
    Task<> RelaunchBotAsync(std::string id, float delaySeconds, CancellationToken ct);
    void FinishBots();
    void TakeOverBots();

    // Race screen binding and ghosts
    void EnsureHud();
    void ShowRacePlay();
    void HideRacePlay();
    Sprite Icon(std::string_view id);
    Ref<Node> LocalSkin() const;
    void UpdateRacePlay();
    void CreateGhosts();
    PigLook LookOf(Player& player);
    void SetGiantRacers(bool on);
    void FillGiantRacers(std::vector<GiantRacer>& racers);

    MultiplayerMode& _mode;
    IMultiplayerNetwork& _network;
    MultiplayerRoomService& _room;
    Lazy<MultiplayerPopups> _ui;
    LevelController& _level;
    NearCrashService& _nearCrashService;
    PopupService& _popups;
    UILayerProvider& _layers;
    MobileJoystick& _joystick;
    Lazy<RaceBots> _bots;
    Container& _resolver;
    /// Walked in the order the racers were added, which is the order of the round's racer list.
    std::vector<std::unique_ptr<Player>> _players;
    RosterEntry _localSeat;
    Lazy<GameStateMachine> _stateMachine;
    Lazy<RaceResultPage> _resultState;
    Lazy<MultiplayerService> _looks;
    Lazy<RaceInterstitials> _interstitials;
    Ref<MultiplayerHud> _hud;
    std::optional<CancellationSource> _roundCts;
    std::optional<RoundStart> _start;
    RoundClock _clock;
    bool _hasClock = false;
    std::optional<int64_t> _pendingEndServerMs;
    bool _goSent = false;
    bool _resultsApplied = false;
    bool _askingToLeave = false;
    std::optional<std::vector<ResultEntry>> _pendingResults;
    bool _cloudsShown = false;
    bool _cloudsShowing = false;
    bool _localFlying = false;
    bool _joystickLocked = false;
    std::optional<std::string> _roomLostReason;
    int32_t _localAttempts = 0;
    float _localBest = 0;
    bool _localFinished = false;
    int64_t _localBestFlightMs = 0;
    int64_t _localLaunchServerMs = 0;
    bool _recordAlone = false;
    float _targetDistance = 0;
    float _distanceMultiplier = 0;
    Ref<PigController> _subscribedPig;
    std::map<std::string, double> _botPoseNextAt;
    bool _aloneInRace = false;
    double _timeIsOverUntil = 0;
    std::unique_ptr<GiantSync> _giantSync;
    Ref<RacePlayScreen> _racePlay;
    bool _localStruck = false;
    std::unique_ptr<RaceStartLine> _startLine;
    Ref<AppPauseWatcher> _pauseWatcher;
    float _silenceTimeoutSeconds = 60;
    /// Messages that came from the others, counted for the pose loop's look at the room after a standstill.
    int64_t _messagesHeard = 0;
    bool _botsSubscribed = false;
    /// The last countdown word shown.
    std::string _countdownWord;
    MatchPhase _phase = MatchPhase::Idle;
};

} // namespace Vostrelin
