#pragma once

#include "engine/core/RandomGenerator.h"
#include "game/common/IService.h"
#include "game/race/rooms/RoomPassword.h"
#include "game/race/rooms/RoomRoster.h"
#include "game/rules/RoomListing.h"

#include <set>

namespace Vostrelin {

class IMultiplayerNetwork;
class IMultiplayerProfile;

enum class RoomServiceState : int32_t { Idle = 0, Joining = 1, InRoom = 2, InRound = 3, Leaving = 4 };

/// A round as the room starts it: who races, where and under which rules. Never changed once raised.
struct RoundStart {
    int32_t RoundId = 0;
    std::vector<std::string> Players;
    int32_t City = 0;
    int32_t PigLevel = 0;
    int32_t AfterFirstFinishSeconds = 0;
    int32_t RaceMaxSeconds = 0;
    int32_t PlacementSeed = 0;
    int32_t Wings = -1;
};

/// When the host of a quick race asks whether a bot joins: near each third of the wait.
namespace QuickRaceBotPlan {
inline constexpr int Checks = 3;
inline constexpr double Jitter = 0.2;
std::vector<int64_t> CheckTimes(int64_t waitStartMs, int64_t deadlineMs, int64_t lastAtMs, RandomGenerator& random);
bool TakesBot(int check, bool someoneCame, double roll, float chance);
} // namespace QuickRaceBotPlan

/// The one room the player is in: its listing, the seats of people and bots, who hosts, the round and the phase.
/// It turns the relay's events and the members' messages into roster changes, and enters and leaves rooms.
class MultiplayerRoomService final : public IService, public IDisposable {
public:
    static constexpr char LogTag[] = "[MpRoom]";
    static constexpr float HelloWaitSeconds = 8;
    static constexpr char NoSuchRoom[] = "The room no longer exists";
    /// How long a client that hands the room to a racer waits for the relay to move the host's role.
    static constexpr float HandOverWaitSeconds = 2;
    /// The relay's answer to joins that come too fast, as when a code or a password is guessed.
    static constexpr char TooManyTries[] = "Too many tries, wait a moment";

    MultiplayerRoomService(IMultiplayerNetwork& network, IMultiplayerProfile& profile);

    const std::vector<RosterEntry>& Members() const { return _roster.Entries(); }
    const std::vector<BotSeat>& Bots() const { return _bots; }
    std::optional<std::string> LocalId() const;
    std::optional<std::string> HostId() const;
    bool IsHost() const;
    bool IsActive() const;
    bool IsInRoom() const { return State == RoomServiceState::InRoom || State == RoomServiceState::InRound; }
    bool IsLocalReady() const;
    bool IsQuickRace() const { return Room && Room->Mode == "q"; }
    bool IsFriendsRoom() const { return Room && Room->Mode == "f"; }
    bool IsSittingOut() const { return State == RoomServiceState::InRoom && Phase == RoomPhase::Playing; }
    int HumanCount() const;
    bool CanGo() const;
    /// 0 unless waiting in an open quick race.
    int64_t QuickFillAtServerMs() const;
    std::string Status() const;

    bool IsBot(std::string_view id) const;
    bool TryGetSeat(std::string_view id, RosterEntry& seat);
    std::string NicknameOf(std::string_view id);

    /// The lobby's rooms but the quick races.
    Task<std::vector<RoomListing>> FindRoomsAsync(CancellationToken ct);
    Task<> CreateRoomAsync(std::optional<std::string> name, int capacity, int city, std::optional<std::string> password,
                           CancellationToken ct, std::optional<std::string> roomId = {}, bool listed = true,
                           std::optional<std::string> mode = {});
    Task<> JoinRoomAsync(std::optional<RoomListing> listing, std::optional<std::string> password, CancellationToken ct);
    /// A private room under a new friends code, which it returns.
    Task<std::string> CreateFriendsRoomAsync(CancellationToken ct);
    /// Any characters but digits are dropped from the typed code.
    Task<> JoinFriendsRoomAsync(std::string code, CancellationToken ct);
    static RoomListing FriendsListing(std::string roomId, std::string code);
    /// Never fails: a network that cannot leave drops the room here all the same.
    Task<> LeaveAsync(std::optional<std::string> reason = {});

    /// A random waiting quick race of this version, or a new one that fills with bots.
    Task<> QuickMatchAsync(CancellationToken ct);
    /// Completes or fails at once.
    Task<> AddBotAsync(CancellationToken ct);

    // Rounds
    /// A guest's ready flag, shown to the room.
    void SetReady(bool ready);
    /// The host starts a round.
    void Go();
    void PublishRoundEnd(int64_t roundEndServerMs);
    void SitOutRound();
    /// Racers that never loaded.
    void DropFromRound(const std::vector<std::string>& ids);
    void FinishRound();

    void Dispose() override;

    RoomServiceState State = RoomServiceState::Idle;
    std::optional<RoomListing> Room;
    RoomPhase Phase = RoomPhase::Waiting;
    int32_t RoundId = 0;
    int64_t RoundEndServerMs = 0;
    std::optional<std::string> LastLeftRoomMode;
    float RosterWaitSeconds = 5;
    bool QuickRaceAutoFill = true;
    float FullRoomStartDelaySeconds = 1;
    std::string AppVersion;

    Event<> OnRoomChanged;
    Event<> OnHostChanged;
    Event<const RoundStart&> OnRoundStarting;
    /// After the room has gone; no reason when the player left by choice.
    Event<const std::optional<std::string>&> OnLeftRoom;

private:
    // The room's life
    void BeginRoom();
    void ResetRoomState();
    void EndRoom();
    RosterEntry LocalEntry();
    std::set<std::string> People() const;

    // Entering and leaving
    Task<> WaitForLeaveAsync(CancellationToken ct);
    void EnsureIdle() const;
    void EnsureStillJoining();
    std::map<std::string, Engine::Bytes> NewRoomData() const;
    RoomListing ListingOf(const RoomOptions& options) const;
    void EnterAsHost(const RoomOptions& options);
    Task<> EnsureHostOnThisVersionAsync();
    void EnterAsGuest(const RoomListing& listing);
    Task<> WaitForRosterAsync(CancellationToken ct);
    Task<bool> LegacyFriendsRoomExistsAsync(std::string code, CancellationToken ct);

    // Messages and the host
    void HandleMessage(const std::string& from, const Engine::Bytes& payload);
    void HandleHello(const std::string& from, const MultiplayerMessage& message);
    void ApplyRoomState(const std::string& from, const MultiplayerMessage& message);
    void HandleStart(const std::string& from, const MultiplayerMessage& message);
    bool ApplyPendingStart();
    void ApplyStart(const MultiplayerMessage& message);
    void BeginRound(RoundStart start);
    void HandlePeerConnected(const std::string& id);
    void HandlePeerGone(const std::string& id);
    void HandleMasterChanged(const std::string& masterId);
    bool HandOverToRacer();
    /// A client that asked the relay to hand the room on hosts it after all when it is still the master by then.
    Task<> HostOnUnlessHandedOverAsync(CancellationToken ct);
    void TakeOver();
    void HandleRoomDataChanged(const std::string& key);
    void ReloadBots();
    void HandleConnectionLost();
    void RefreshLocalIdentity();
    void SendHello();
    void BroadcastRoomState();
    void PublishPhase();
    void PublishPhase(RoomPhase phase, int64_t roundEndSeconds);
    void StartRace();
    int NextFriendsCity();
    Task<> CloseAndGoAsync(float delaySeconds, CancellationToken ct);
    Task<bool> PauseAsync(float seconds, CancellationToken ct);
    Task<> CloseAndSettleAsync(CancellationToken ct);
    void StartQuickWait();
    Task<> QuickWaitAsync(CancellationToken ct);
    bool QuickWaitStep();
    bool QuickWaitGoesOn() const;
    void AddBots(int count);
    void SeatBot();
    void UnseatLastBot();

    IMultiplayerNetwork& _network;
    IMultiplayerProfile& _profile;
    RoomRoster _roster;
    std::map<std::string, RosterEntry> _hellos;
    /// The racers of the room whose messages were refused; each is logged once.
    std::set<std::string> _refusedFrom;
    std::vector<BotSeat> _bots;
    /// Drawn from the game's stream at the first room, so that a game that never races draws nothing.
    RandomGenerator& Draws();
    std::optional<RandomGenerator> _random;
    std::optional<CancellationSource> _roomCts;
    bool _rosterKnown = false;
    bool _filling = false;
    bool _manualBots = false;
    mutable int64_t _fillAtServerMs = 0;
    std::vector<int64_t> _botChecks;
    size_t _nextBotCheck = 0;
    std::set<std::string> _peopleAtPartStart;
    std::optional<std::string> _hostId;
    std::optional<std::pair<std::string, MultiplayerMessage>> _pendingStart;
};

} // namespace Vostrelin
