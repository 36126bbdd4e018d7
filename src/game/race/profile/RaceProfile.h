#pragma once

#include "game/backend/BackendCallResult.h"
#include "game/rules/RaceRules.h"

namespace Vostrelin {

/// The player's race profile as of one answer of the race function or of the device's rules.
struct RaceProfile {
    int Tickets = 0;
    int Cap = 1;
    int RegenSeconds = 1;
    /// From `ReceivedAt`; 0 while no timer runs.
    int64_t NextTicketInMs = 0;
    int Trophies = 0;
    /// Won in total; the spendable balance is the currency.
    int Dollars = 0;
    int BoughtToday = 0;
    /// 0: no limit.
    int BuyLimit = 0;
    /// Real-time seconds since start-up when the answer arrived.
    double ReceivedAt = 0;

    bool CanBuyTicket() const { return BuyLimit < 1 || BoughtToday < BuyLimit; }
    int TicketsAt(double now) const;
    double SecondsToNextTicket(double now) const;
    Json ToJson() const;

    static std::optional<RaceProfile> Parse(const Json& token, double receivedAt);
    /// A saved profile whose timer kept running, by the device clock, while the game was closed.
    static std::optional<RaceProfile> Restore(const std::string& json, int64_t savedAtUnixMs, int64_t nowUnixMs,
                                              double now);
};

struct RacePrize {
    int Trophies = 0;
    int Dollars = 0;
    bool IsEmpty() const { return Trophies < 1 && Dollars < 1; }
    void Describe(Fields& f);
};

/// One answer of a race request.
struct RaceFunctionResult {
    static constexpr const char* NoTickets = "no_tickets";
    static constexpr const char* NoTicket = "no_ticket";
    static constexpr const char* DailyLimit = "daily_limit";
    /// The rubies of the wallet that the server last saw do not pay for the ticket.
    static constexpr const char* NotEnoughRubies = RaceRules::NotEnoughRubies;
    static constexpr const char* ServerError = "server_error";

    bool Ok = false;
    std::string Error;
    /// It may pass on a later try; never with `Ok`.
    bool IsTransient = false;
    std::optional<RaceProfile> Profile;
    std::optional<RacePrize> Grant;
    bool Spent = false;
    /// A refund gave the race's ticket back (false: it had been given back before, or the race was claimed).
    bool Refunded = false;
    bool Bought = false;
    int BoughtAmount = 0;
    bool Repeated = false;
    bool Imported = false;

    static RaceFunctionResult From(const BackendCallResult& call, double receivedAt);
    static RaceFunctionResult Failed(std::string error, bool transient);
};

/// The prizes of one race size; entry i is the prize of place i + 1.
struct RacePrizeRow {
    int Racers = 0;
    std::vector<RacePrize> Places;
    void Describe(Fields& f);
};

namespace RacePrizeTable {
std::vector<RacePrizeRow> Default();
/// The row of the largest race size up to `racers`; empty for a place it does not pay.
RacePrize For(const std::vector<RacePrizeRow>& rows, int racers, int place);
} // namespace RacePrizeTable

namespace RaceKeys {
/// "room:round"; none without a room or a round.
std::optional<std::string> For(const std::optional<std::string>& roomId, int roundId);
} // namespace RaceKeys

/// Where the race profile lives: on the backend's function, or by the device's own rules.
namespace RaceProfileBackend {
inline constexpr char Local[] = "local";
inline constexpr char PlayFab[] = "playfab";
/// "playfab", ignoring case and surrounding blanks; a missing backend is local.
bool IsPlayFab(const std::optional<std::string>& backend);
} // namespace RaceProfileBackend

enum class RacePrizeState { Claiming, Granted, Delayed, Refused };

struct RacePrizeStatus {
    RacePrizeState State = RacePrizeState::Claiming;
    RacePrize Prize;
};

/// A prize claim kept until the race function confirms it.
struct PendingRaceClaim {
    std::string RaceKey;
    int Place = 1;
    int Racers = 1;
    int Trophies = 0;
    int Dollars = 0;
    /// Device clock, unix seconds.
    int64_t CreatedAt = 0;
    void Describe(Fields& f);
};

/// The ticket of a race that never got a result, kept until the race function gives it back.
struct PendingRaceRefund {
    std::string RaceKey;
    /// Device clock, unix seconds.
    int64_t CreatedAt = 0;
    void Describe(Fields& f);
};

/// A ticket purchase kept until the race function confirms it.
struct PendingRacePurchase {
    std::string PurchaseId;
    /// "rv" or "rubies".
    std::string Source;
    /// Already paid; refunded when the purchase is refused.
    int Rubies = 0;
    int Amount = 1;
    int64_t CreatedAt = 0;
    void Describe(Fields& f);
};

struct RaceTicketsConfig {
    int Cap = 3;
    int RegenSeconds = 900;
    int PriceRubies = 20;
    int RvAmount = 1;
    int RvCooldownSeconds = 60;
    int RubiesAmount = 1;
    void Describe(Fields& f);
};

struct RaceProfileData {
    std::vector<PendingRaceClaim> PendingClaims;
    std::vector<PendingRacePurchase> PendingPurchases;
    std::vector<PendingRaceRefund> PendingRefunds;
    int LastTrophies = 0;
    int LastDollars = 0;
    std::string SavedProfile;
    int64_t SavedProfileAtUnixMs = 0;
    std::optional<std::string> LocalState;
    int64_t LocalClockMs = 0;
    bool DollarsCarried = false;
    std::optional<std::string> LastBackend;
    int64_t RvTicketAtUnixMs = 0;
    void Describe(Fields& f);
};

/// When the race profile moves between the device's rules and the backend, and what moves with it.
namespace RaceProfileSwitch {
/// The device kept a state and the backend has not answered for it yet: it is handed over first.
bool NeedsImport(const RaceProfileData& data);
/// The backend held the profile last: the device's old state is dropped and restarted from it.
bool NeedsCarryFromServer(const RaceProfileData& data);
/// A whole number of at least 0 from an integer or float token, truncated; anything else is 0.
int64_t Count(const Json& profile, const char* key);
/// The "import" request of a settled device profile, with the ticket rules of `request`.
Json ImportArgs(const Json& profile, const Json& request, int importLimit);
} // namespace RaceProfileSwitch

} // namespace Vostrelin
