#pragma once

#include "game/analytics/AnalyticsParams.h"
#include "game/race/rooms/MultiplayerRoomService.h"

namespace Vostrelin {

class AnalyticsService;
class MultiplayerMatchService;
class IReward;
class MultiplayerRoomService;
class MultiplayerService;
class RaceProfileService;
struct RaceFunctionResult;
struct Standing;

/// The "mp_" analytics events of online races: joins, the start, flights and end of each race, ticket offers,
/// prizes, the race profile's failures and imports, and leaving a room. It follows the room service, the match and
/// the race profile; it never changes game state.
class RaceAnalytics final : public IDisposable {
public:
    static constexpr const char* ActionQuick = "quick";
    static constexpr const char* ActionCreate = "create";
    static constexpr const char* ActionJoin = "join";
    static constexpr const char* SourceNone = "none";
    static constexpr const char* OfferOk = "ok";
    static constexpr const char* OfferPending = "pending";
    static constexpr const char* OfferLimit = "limit";
    static constexpr const char* OfferClosed = "closed";
    static constexpr const char* OfferNoRubies = "no_rubies";
    static constexpr const char* ShopOwned = "owned";
    static constexpr const char* ShopNotEnough = "not_enough";
    static constexpr const char* ShopCantAcquire = "cant_acquire";
    static constexpr const char* ModeQuick = "quick";
    static constexpr const char* ModeFriends = "friends";
    static constexpr const char* LeftBySelf = "self";
    static constexpr const char* ErrorVersionMismatch = "version_mismatch";
    static constexpr int MaxTextLength = 100;

    RaceAnalytics(MultiplayerRoomService& room, MultiplayerMatchService& match, RaceProfileService& profile,
                  Lazy<AnalyticsService> analytics, Lazy<MultiplayerService> multiplayer);
    void Dispose() override;

    void ScreenOpened();
    /// Reports the join's outcome and passes its failure on.
    Task<> TrackJoinAsync(std::string action, Task<> join);
    Task<> TrackJoinAsync(std::string action, Task<std::string> join);
    /// `source` is "rv", "rubies" or empty; `result` "ok", "pending", "limit", "closed", "no_rubies" or an error.
    void TicketOffer(std::string_view result, std::string_view source, int price, double waitSeconds);
    /// The race-dollar shop: `offer` counts from 1, `dollars` is the balance.
    void ShopOpened(int dollars, int offers);
    void ShopPurchase(int offer, const IReward* reward, int price, int dollars);
    /// `reason` is "owned", "not_enough" or "cant_acquire".
    void ShopRefused(int offer, const IReward* reward, int price, int dollars, std::string_view reason);

    /// One line, at most `MaxTextLength` characters; "unknown" when empty.
    static std::string Text(std::string_view text);

private:
    void HandleRoomChanged();
    void HandleRoundStarting(const RoundStart& start);
    void HandleLeftRoom(const std::optional<std::string>& reason);
    void HandleRaceChanged();
    void HandleRaceResults(const std::vector<Standing>& standings);
    void HandleLocalFlightEnded(bool finished, float metres, int64_t flightMs, bool struck);
    AnalyticsParams RaceParameters() const;
    void HandlePrizeChanged(const std::string& raceKey);
    void HandleCallFailed(const std::string& op, const RaceFunctionResult& result);
    void HandleImported(const RaceFunctionResult& result);
    void HandleTicketSpent();
    void HandleTicketsBought(const std::string& source, int amount);
    /// The tickets held now, 0 while the count is not known.
    double TicketsTotal();
    Task<> ReportJoinAsync(std::string action, Task<> join);
    void Send(std::string name, AnalyticsParams parameters);
    /// Analytics never disturbs a race: a failure is logged.
    void Report(const std::function<void(AnalyticsService&)>& report);
    static AnalyticsParams ShopParameters(int offer, const IReward* reward, int price, int dollars);
    double SecondsSince(double time) const;

    MultiplayerRoomService& _room;
    MultiplayerMatchService& _match;
    RaceProfileService& _profile;
    Lazy<AnalyticsService> _analytics;
    Lazy<MultiplayerService> _multiplayer;
    bool _inRoom = false;
    std::string _mode;
    double _waitingSince = -1;
    int _racesInRoom = 0;
    /// The round being raced; absent between rounds.
    std::optional<RoundStart> _start;
    int _startBots = 0;
    /// When this round's countdown (or play) began; negative before.
    double _countdownAt = -1;
    int _attempts = 0;
    int _flights = 0;
    float _progress = 0;
};

} // namespace Vostrelin
