#pragma once

#include "game/race/profile/RaceProfile.h"
#include "game/rules/RaceRules.h"
#include "game/saving/AbstractService.h"

namespace Vostrelin {

class CurrencyService;
class MultiplayerMatchService;
class MultiplayerRoomService;
class MultiplayerService;
class IMultiplayerNetwork;
class PlayFabSession;
class TimeService;
struct MultiplayerConfig;
struct RoundStart;
struct Standing;

/// The player's race profile: tickets that a quick race spends, the trophies and race dollars that its places pay,
/// and tickets bought by video or rubies. The server's "Race" function keeps it, or, when the remote settings say
/// "local", the same rules on the device. One request runs at a time; claims and purchases wait in the saved record
/// until the answer that settles them, so a kill pays nothing twice and loses nothing.
class RaceProfileService final : public AbstractService<RaceProfileData> {
public:
    static constexpr const char* FunctionName = "Race";
    static constexpr const char* SourceRewardedVideo = "rv";
    static constexpr const char* SourceRubies = "rubies";
    static constexpr const char* LogTag = "[RaceProfile]";
    static constexpr int SpendAttempts = 3;
    static constexpr int SpendRetryDelayMs = 2000;
    /// A refund that got no answer is sent again so often while the game runs.
    static constexpr double RefundRetrySeconds = 10;
    /// Seconds: a claim older than a week is dropped unsent.
    static constexpr int64_t ClaimMaxAge = 7 * 24 * 3600;
    static const RaceRules::Limits LocalLimits;

    RaceProfileService(PlayFabSession& session, MultiplayerService& multiplayer, MultiplayerRoomService& rooms,
                       MultiplayerMatchService& match, IMultiplayerNetwork& network, Lazy<CurrencyService> currency,
                       Lazy<TimeService> time);

    Task<> PostInitialize(CancellationToken ct) override;

    bool IsEnabled() const;
    const std::optional<RaceProfile>& Profile() const { return _profile; }
    /// This run's profile, else the saved one with its timer run on.
    const std::optional<RaceProfile>& KnownProfile();
    std::optional<int> TicketsNow();
    double SecondsToNextTicket();
    std::optional<int> KnownCap();
    bool CanBuyTicket();
    int Trophies() const;
    /// The spendable race dollars.
    int Dollars() const;
    const RaceTicketsConfig& Tickets() const;
    /// What a place pays by the remote prize table.
    RacePrize PrizeFor(int racers, int place) const;
    int PendingClaims() const { return static_cast<int>(Data().PendingClaims.size()); }
    int PendingPurchases() const { return static_cast<int>(Data().PendingPurchases.size()); }
    int PendingRefunds() const { return static_cast<int>(Data().PendingRefunds.size()); }
    bool HasPending() const { return PendingClaims() > 0 || PendingPurchases() > 0 || PendingRefunds() > 0; }
    const std::string& LastError() const { return _lastError; }

    Task<RaceFunctionResult> RefreshAsync(CancellationToken ct);
    void Prefetch();
    /// Any request, with the ticket rules of the remote settings added.
    Task<RaceFunctionResult> CallAsync(Json args, CancellationToken ct);

    /// A quick race's round began: spend its ticket.
    void HandleRoundStarting(const RoundStart& start);
    /// A quick race's results: claim the prize of the local racer's place.
    void HandleRaceResults(const std::vector<Standing>& standings);
    /// The round ended without a result for this player: the quick race's ticket comes back.
    void HandleRaceAborted();
    /// Queues the ticket of a race that got no result to be given back, and sends it.
    void RefundRace(const std::string& raceKey);
    std::optional<RacePrizeStatus> TryGetPrize(const std::string& raceKey) const;
    /// The rubies, when any, are paid already; they come back when the purchase is refused.
    Task<RaceFunctionResult> BuyTicketAsync(std::string source, int rubiesPaid, int amount);
    /// Pays `price` rubies and queues the purchase in one write; none when the rubies fall short.
    Task<std::optional<RaceFunctionResult>> BuyTicketForRubiesAsync(int price, int amount);
    /// A video's tickets, earned: the video's cooldown starts and the purchase is queued in one write, which a Skipit
    /// that stood in for the video joins, and the purchase goes out at once. A kill before its answer leaves it queued
    /// for the next start.
    Task<RaceFunctionResult> EarnRvTicketAsync(int amount);
    double RvTicketCooldownLeft() const;
    Task<> FlushPendingAsync();

    Task<RaceFunctionResult> DevAddTicketsAsync(int delta, CancellationToken ct);
    Task<RaceFunctionResult> DevSetAsync(std::optional<int> tickets, std::optional<int> trophies,
                                         std::optional<int> dollars, bool reset, CancellationToken ct);
    Task<RaceFunctionResult> DevWinAsync(int trophies, CancellationToken ct);

    Event<> OnChanged;
    Event<const std::string&> OnPrizeChanged;
    Event<const std::string&, const RaceFunctionResult&> OnCallFailed;
    Event<const RaceFunctionResult&> OnImported;
    Event<> OnTicketSpent;
    Event<const std::string&, int> OnTicketsBought;

private:
    const MultiplayerConfig& Config() const;
    bool UsesServer() const;
    static double Now();
    static int64_t UnixNowMs();
    int64_t LocalNowMs() const;
    Task<RaceFunctionResult> RequestAsync(Json args, CancellationToken ct);
    Task<RaceFunctionResult> CallServerAsync(Json args, CancellationToken ct);
    /// A transient failure when the device's profile could not be handed over yet.
    Task<std::optional<RaceFunctionResult>> ImportLocalProfileAsync(Json request, CancellationToken ct);
    RaceFunctionResult CallLocal(const Json& args);
    std::optional<std::string> CarryServerProfile(int64_t nowMs);
    void RememberBackend(const char* backend);
    void Apply(const RaceProfile& profile);
    Task<> PrefetchAsync();
    Task<> SpendAsync(std::string raceKey);
    /// Queues the claim of the local racer's place and sends it.
    void ClaimPrize(const std::vector<Standing>& standings);
    PendingRacePurchase QueuePurchase(std::string source, int rubiesPaid, int amount);
    Task<RaceFunctionResult> SendPurchaseAsync(std::string purchaseId, bool retryOnce);
    /// Settles a purchase with its final answer. Only the caller that takes it off the queue pays or refunds it,
    /// so that two requests of one purchase, both answered, refund or announce it once.
    void SettlePurchase(const std::string& purchaseId, const RaceFunctionResult& result);
    Task<bool> SendClaimAsync(PendingRaceClaim claim);
    /// False when the answer was transient, and the refund stays queued.
    Task<bool> SendRefundAsync(PendingRaceRefund refund);
    /// Flushes until no refund is left, so that a ticket comes back as soon as the server answers again.
    Task<> SettleRefundsAsync();
    /// Waits until a ticket spend of this race in this run has ended, so that its "start" comes first.
    Task<> AfterSpendAsync(const std::string& raceKey);
    void SetPrize(const std::string& raceKey, RacePrizeStatus status);
    void CarryServerDollars();
    void StartRvTicketCooldown();

    PlayFabSession& _session;
    MultiplayerService& _multiplayer;
    MultiplayerRoomService& _rooms;
    IMultiplayerNetwork& _network;
    Lazy<CurrencyService> _currency;
    Lazy<TimeService> _time;

    bool _gateHeld = false;
    bool _flushing = false;
    bool _prefetching = false;
    std::optional<RaceProfile> _profile;
    std::optional<RaceProfile> _saved;
    bool _savedRestored = false;
    std::string _lastError;
    OrderedMap<std::string, RacePrizeStatus> _prizes;
    /// Ticket spends in flight, by race key; a claim waits for its race's spend.
    OrderedMap<std::string, CompletionSource<>> _spends;
    /// The quick race whose ticket this run spent, until its round ends with a result or without.
    std::optional<std::string> _unsettledRace;
    bool _settlingRefunds = false;
    /// Purchases whose request is running, so that a flush does not send them a second time meanwhile.
    std::vector<std::string> _purchasesInFlight;
};

} // namespace Vostrelin
