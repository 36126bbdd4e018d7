#pragma once

#include "engine/core/DateTime.h"
#include "server/players/Database.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Server {

/// Who is logged in, and how fast each player calls. The sessions live in the players' store, as the digests of their
/// secrets, so that a secret that one server issued is good on every server of the store, and after a restart; how
/// fast a player calls is counted by each server for itself. A player holds at most one live secret of each kind.
/// Safe on any thread, each with a connection of its own.
class Sessions {
public:
    enum class Kind { Ticket, EntityToken, RelayToken };

    static constexpr Engine::TimeSpan Lifetime = Engine::TimeSpan::FromHours(24);
    /// A player may make this many calls at once, and then one for every interval.
    static constexpr int CallBurst = 120;
    static constexpr Engine::TimeSpan CallInterval = Engine::TimeSpan::FromSeconds(0.5);
    /// So many new accounts may come from one address at once, and then one for every interval.
    static constexpr int NewAccountBurst = 1000;
    static constexpr Engine::TimeSpan NewAccountInterval = Engine::TimeSpan::FromSeconds(1);

    /// A new secret that stands for the player. It ends the player's earlier secret of that kind: one session lives.
    /// It belongs in the transaction of the write that hands it out.
    std::string Issue(Database& database, const std::string& playerId, Kind kind, Engine::DateTime now);
    /// The player's id. Throws an `ApiError` for a secret that is unknown, expired or of the other kind.
    std::string Authenticate(Database& database, const std::string& secret, Kind kind, Engine::DateTime now) const;
    /// True when `proves` holds for the digest of a secret of that kind that the player holds and that has not
    /// expired: the relay's sign-in proves that it holds a relay token without sending it.
    bool Holds(Database& database, const std::string& playerId, Kind kind, Engine::DateTime now,
               const std::function<bool(std::string_view digest)>& proves) const;
    /// Throws an `ApiError` when the player calls too often.
    void CountCall(const std::string& playerId, Engine::DateTime now);
    /// Throws an `ApiError` when too many accounts are made from the address.
    void CountNewAccount(const std::string& address, Engine::DateTime now);
    void Revoke(Database& database, const std::string& playerId);

private:
    using Rates = std::unordered_map<std::string, Engine::DateTime>;

    static void Count(Rates& rates, const std::string& key, int burst, Engine::TimeSpan interval, Engine::DateTime now);
    /// Forgets the rates that have run out, and the store's expired sessions, once in a while.
    void Sweep(Database& database, Engine::DateTime now);

    /// By player, and by address, when the calls so far would have ended at the steady rate.
    Rates _busyUntil;
    Rates _newAccountsBusyUntil;
    Engine::DateTime _nextSweep;
    mutable std::mutex _mutex;
};

} // namespace Server
