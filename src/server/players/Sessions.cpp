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

} // namespace

std::string Sessions::Issue(Database& database, const std::string& playerId, Kind kind, DateTime now) {
    constexpr size_t SecretBytes = 32;
    Sweep(database, now);
    const std::string secret = Crypto::ToHex(Crypto::RandomBytes(SecretBytes));
    // A new secret takes the place of the player's earlier one of its kind, so that logging in again and again holds
    // no memory; in one statement, so that two servers that issue one at once leave one. The player's row is locked
    // first, together with it, as every write of the player does.
    const std::string digest = Digest(secret);
    std::vector<Database::Statement> statements;
    if (auto lock = PlayerStore::LockStatement(database, playerId)) statements.push_back(std::move(*lock));
    statements.push_back({"INSERT INTO sessions (digest, player, kind, expires_ms) VALUES (?, ?, ?, ?) ON CONFLICT "
                          "(player, kind) DO UPDATE SET digest = excluded.digest, expires_ms = excluded.expires_ms",
                          {digest, playerId, static_cast<int64_t>(kind), (now + Lifetime).ToUnixMilliseconds()}});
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

std::string Sessions::Authenticate(Database& database, const std::string& secret, Kind kind, DateTime now) const {
    // By the digest, so that the time of a look-up says nothing about any secret.
    const auto found = database.Run("SELECT player FROM sessions WHERE digest = ? AND kind = ? AND expires_ms > ?",
                                    {Digest(secret), static_cast<int64_t>(kind), now.ToUnixMilliseconds()});
    if (found.empty()) throw ApiError::NotAuthenticated();
    return found[0][0];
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
    database.Run("DELETE FROM sessions WHERE player = ?", {playerId});
}

void Sessions::Sweep(Database& database, DateTime now) {
    {
        const std::scoped_lock alone(_mutex);
        if (now < _nextSweep) return;
        _nextSweep = now.AddHours(1);
        for (Rates* rates : {&_busyUntil, &_newAccountsBusyUntil})
            std::erase_if(*rates, [now](const auto& entry) { return entry.second <= now; });
    }
    database.Run("DELETE FROM sessions WHERE expires_ms <= ?", {now.ToUnixMilliseconds()});
}

} // namespace Server
