#pragma once

#include "engine/core/DateTime.h"
#include "server/players/Database.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Server {

/// Who is logged in, and how fast each player calls. The sessions live in the players' store, as the digests of their
/// secrets, so that a secret that one server issued is good on every server of the store, and after a restart; how
/// fast a player calls is counted by each server for itself. A player holds at most one live secret of each kind.
/// Safe on any thread, each with a connection of its own.
///
/// A server may remember the secrets that it has verified, so that a call asks the store only for a secret that it has
/// not seen since its player's sessions last changed. Every change of a session goes through `Issue` or `Revoke`,
/// which forget the player's secrets at once, and again once the write's transaction is committed (`Committed`), so
/// that a read of the store from before the commit cannot bring back a secret that the commit replaced. On a store
/// that several servers share, each change tells every server of the store in its transaction (`Hear`), and each
/// server remembers only while it hears them all.
class Sessions {
public:
    enum class Kind { Ticket, EntityToken, RelayToken };
    /// Lends a connection to the store for `use`.
    using OnStore = std::function<void(const std::function<void(Database&)>& use)>;

    /// With `remember`, verified secrets are kept as said above: only where no other server writes the store, or
    /// once `Hear` hears what they change.
    explicit Sessions(bool remember = false) : _remember(remember) {}

    /// On a store that several servers share: hears every change of a session that any server of the store makes,
    /// forgets its player's remembered secrets on hearing it, and remembers verified secrets while it hears them all;
    /// when the news may have been missed, forgets all and remembers none until it hears again. Does nothing on a
    /// store with a single server. Once, before the calls.
    void Hear(const Database& database);
    /// True while verified secrets are remembered.
    bool Remembering() const { return _remember; }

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
    std::string Authenticate(Database& database, const std::string& secret, Kind kind, Engine::DateTime now);
    /// The same, reaching the store through `onStore` only for a secret that is not remembered.
    std::string Authenticate(const OnStore& onStore, const std::string& secret, Kind kind, Engine::DateTime now);
    /// True when `proves` holds for the digest of a secret of that kind that the player holds and that has not
    /// expired: the relay's sign-in proves that it holds a relay token without sending it.
    bool Holds(Database& database, const std::string& playerId, Kind kind, Engine::DateTime now,
               const std::function<bool(std::string_view digest)>& proves) const;
    /// Throws an `ApiError` when the player calls too often.
    void CountCall(const std::string& playerId, Engine::DateTime now);
    /// Throws an `ApiError` when too many accounts are made from the address.
    void CountNewAccount(const std::string& address, Engine::DateTime now);
    void Revoke(Database& database, const std::string& playerId);
    /// Called once the transactions of the writes that called `Issue` or `Revoke` have ended, committed or not.
    void Committed();

private:
    using Rates = std::unordered_map<std::string, Engine::DateTime>;
    struct Verified {
        std::string playerId;
        Kind kind;
        int64_t expiresMs;
    };

    /// The player of a secret whose digest is `digest`, from the store, remembered when nothing changed meanwhile.
    std::string Look(Database& database, const std::string& digest, Kind kind, Engine::DateTime now,
                     uint64_t changesBefore);
    /// The remembered player of the digest; empty when it is not remembered or has expired.
    std::string Remembered(const std::string& digest, Kind kind, Engine::DateTime now) const;
    /// Forgets the player's secrets; with `afterCommit`, once more when the write's transaction has ended.
    void Forget(const std::string& playerId, bool afterCommit);
    /// Forgets every secret, and remembers from now on, or not.
    void Remember(bool remember);
    /// Within the transaction of a change of the player's sessions: the statement that tells the other servers.
    void Tell(Database& database, const std::string& playerId, std::vector<Database::Statement>& statements) const;

    static void Count(Rates& rates, const std::string& key, int burst, Engine::TimeSpan interval, Engine::DateTime now);
    /// Forgets the rates that have run out, and the store's expired sessions, once in a while.
    void Sweep(Database& database, Engine::DateTime now);

    /// By player, and by address, when the calls so far would have ended at the steady rate.
    Rates _busyUntil;
    Rates _newAccountsBusyUntil;
    Engine::DateTime _nextSweep;
    mutable std::mutex _mutex;
    /// The secrets verified, by their digest, and the digests of each player; `_changes` counts the forgettings, so
    /// that a look-up in the store that one overtook remembers nothing.
    std::atomic<bool> _remember;
    std::unordered_map<std::string, Verified> _verified;
    std::unordered_map<std::string, std::vector<std::string>> _verifiedOf;
    /// By the thread of the write, which ends its transaction on that thread: each its own, so that a transaction
    /// that ends first does not take what another has still to commit.
    std::unordered_map<std::thread::id, std::vector<std::string>> _forgetAfterCommit;
    uint64_t _changes = 0;
    mutable std::shared_mutex _verifiedMutex;
    /// Last, so that it stops hearing before what it forgets goes.
    std::unique_ptr<Database::Listening> _listening;
};

} // namespace Server
