#include "server/players/Sessions.h"

#include "engine/core/Crypto.h"
#include "server/players/ApiError.h"
#include "server/players/PlayerStore.h"

#include <algorithm>

namespace Server {

using namespace Engine;

namespace {

/// As the store keeps it: text, in hexadecimal.
std::string Digest(std::string_view secret) {
    return Crypto::ToHex(Crypto::Sha256(secret));
}

/// Beyond so many remembered secrets, all are forgotten: the store still knows them.
constexpr size_t MostRemembered = 1 << 20;
/// Where the servers of a store tell each other of the players whose sessions changed.
constexpr std::string_view SessionsChannel = "sessions";

} // namespace

std::string Sessions::Issue(Database& database, const std::string& playerId, Kind kind, DateTime now) {
    constexpr size_t SecretBytes = 32;
    Sweep(database, now);
    const std::string secret = Crypto::ToHex(Crypto::RandomBytes(SecretBytes));
    // A new secret takes the place of the player's earlier one of its kind, so that logging in again and again holds
    // no memory; in one statement, so that two servers that issue one at once leave one. The player's row is locked
    // first, together with it, as every write of the player does.
    Forget(playerId, true);
    const std::string digest = Digest(secret);
    std::vector<Database::Statement> statements;
    if (auto lock = PlayerStore::LockStatement(database, playerId)) statements.push_back(std::move(*lock));
    statements.push_back({"INSERT INTO sessions (digest, player, kind, expires_ms) VALUES (?, ?, ?, ?) ON CONFLICT "
                          "(player, kind) DO UPDATE SET digest = excluded.digest, expires_ms = excluded.expires_ms",
                          {digest, playerId, static_cast<int64_t>(kind), (now + Lifetime).ToUnixMilliseconds()}});
    Tell(database, playerId, statements);
    database.RunEach(statements);
    return secret;
}

bool Sessions::Holds(Database& database, const std::string& playerId, Kind kind, DateTime now,
                     const std::function<bool(std::string_view digest)>& proves) const {
    const auto held = database.Run("SELECT digest FROM sessions WHERE player = ? AND kind = ? AND expires_ms > ?",
                                   {playerId, static_cast<int64_t>(kind), now.ToUnixMilliseconds()});
    return std::ranges::any_of(held, [&](const Database::Row& row) {
        const auto digest = Crypto::FromHex(row[0]);
        return digest && proves(*digest);
    });
}

std::string Sessions::Authenticate(Database& database, const std::string& secret, Kind kind, DateTime now) {
    return Authenticate([&](const std::function<void(Database&)>& use) { use(database); }, secret, kind, now);
}

std::string Sessions::Authenticate(const OnStore& onStore, const std::string& secret, Kind kind, DateTime now) {
    // By the digest, so that the time of a look-up says nothing about any secret.
    const std::string digest = Digest(secret);
    std::string playerId = Remembered(digest, kind, now);
    if (!playerId.empty()) return playerId;
    uint64_t changesBefore = 0;
    {
        const std::shared_lock reading(_verifiedMutex);
        changesBefore = _changes;
    }
    onStore([&](Database& database) { playerId = Look(database, digest, kind, now, changesBefore); });
    return playerId;
}

std::string Sessions::Look(Database& database, const std::string& digest, Kind kind, DateTime now,
                           uint64_t changesBefore) {
    const auto found = database.Run("SELECT player, expires_ms FROM sessions WHERE digest = ? AND kind = ? AND "
                                    "expires_ms > ?",
                                    {digest, static_cast<int64_t>(kind), now.ToUnixMilliseconds()});
    if (found.empty()) throw ApiError::NotAuthenticated();
    const std::string& playerId = found[0][0];
    if (!_remember) return playerId;
    const std::unique_lock writing(_verifiedMutex);
    // A session changed while the store was read: what was read may be from before the change.
    if (_changes != changesBefore) return playerId;
    if (_verified.size() >= MostRemembered) {
        _verified.clear();
        _verifiedOf.clear();
    }
    if (_verified.try_emplace(digest, Verified{playerId, kind, std::stoll(found[0][1])}).second)
        _verifiedOf[playerId].push_back(digest);
    return playerId;
}

std::string Sessions::Remembered(const std::string& digest, Kind kind, DateTime now) const {
    if (!_remember) return {};
    const std::shared_lock reading(_verifiedMutex);
    const auto found = _verified.find(digest);
    if (found == _verified.end() || found->second.kind != kind || found->second.expiresMs <= now.ToUnixMilliseconds())
        return {};
    return found->second.playerId;
}

void Sessions::Forget(const std::string& playerId, bool afterCommit) {
    const std::unique_lock writing(_verifiedMutex);
    ++_changes;
    if (afterCommit) _forgetAfterCommit[std::this_thread::get_id()].push_back(playerId);
    const auto digests = _verifiedOf.find(playerId);
    if (digests == _verifiedOf.end()) return;
    for (const std::string& digest : digests->second)
        _verified.erase(digest);
    _verifiedOf.erase(digests);
}

void Sessions::Committed() {
    std::vector<std::string> players;
    {
        const std::unique_lock writing(_verifiedMutex);
        const auto mine = _forgetAfterCommit.find(std::this_thread::get_id());
        if (mine == _forgetAfterCommit.end()) return;
        players.swap(mine->second);
        _forgetAfterCommit.erase(mine);
    }
    for (const std::string& playerId : players)
        Forget(playerId, false);
}

void Sessions::CountCall(const std::string& playerId, DateTime now) {
    const std::scoped_lock alone(_mutex);
    Count(_busyUntil, playerId, CallBurst, CallInterval, now);
}

void Sessions::CountNewAccount(const std::string& address, DateTime now) {
    const std::scoped_lock alone(_mutex);
    Count(_newAccountsBusyUntil, address, NewAccountBurst, NewAccountInterval, now);
}

void Sessions::Count(Rates& rates, const std::string& key, int burst, TimeSpan interval, DateTime now) {
    DateTime& busyUntil = rates[key];
    if ((busyUntil - now).Ticks() >= burst * interval.Ticks()) throw ApiError::Throttled();
    busyUntil = std::max(busyUntil, now) + interval;
}

void Sessions::Revoke(Database& database, const std::string& playerId) {
    Forget(playerId, true);
    std::vector<Database::Statement> statements{{"DELETE FROM sessions WHERE player = ?", {playerId}}};
    Tell(database, playerId, statements);
    database.RunEach(statements);
}

void Sessions::Tell(Database& database, const std::string& playerId,
                    std::vector<Database::Statement>& statements) const {
    if (auto news = database.NewsStatement(SessionsChannel, playerId)) statements.push_back(std::move(*news));
}

void Sessions::Hear(const Database& database) {
    _listening = database.Listen(
        std::string(SessionsChannel), [this](const std::string& playerId) { Forget(playerId, false); },
        [this](bool hearing) { Remember(hearing); });
}

void Sessions::Remember(bool remember) {
    const std::unique_lock writing(_verifiedMutex);
    ++_changes;
    _verified.clear();
    _verifiedOf.clear();
    _remember = remember;
}

void Sessions::Sweep(Database& database, DateTime now) {
    {
        const std::scoped_lock alone(_mutex);
        if (now < _nextSweep) return;
        _nextSweep = now.AddHours(1);
        for (Rates* rates : {&_busyUntil, &_newAccountsBusyUntil})
            std::erase_if(*rates, [now](const auto& entry) { return entry.second <= now; });
    }
    const int64_t nowMs = now.ToUnixMilliseconds();
    if (database.Kind() != Database::Dialect::Postgres) {
        database.Run("DELETE FROM sessions WHERE expires_ms <= ?", {nowMs});
        return;
    }
    // The expired sessions are other players' rows, so they go as every write of a player goes: under the player's row,
    // locked first. Only the rows that no other transaction holds are taken, in the order of their ids, and none is
    // waited for: a player whose writer holds its row keeps its expired sessions until a later sweep (or until that
    // writer's new session replaces them), and the sweep, within the batch of the login that brought it, never waits
    // for a batch that waits for it. The sessions of an account that is gone have nobody to lock.
    database.Run("DELETE FROM sessions WHERE expires_ms <= ? AND (player IN (SELECT id FROM players WHERE id IN "
                 "(SELECT player FROM sessions WHERE expires_ms <= ?) ORDER BY id FOR NO KEY UPDATE SKIP LOCKED) OR "
                 "NOT EXISTS (SELECT 1 FROM players WHERE players.id = sessions.player))",
                 {nowMs, nowMs});
}

} // namespace Server
