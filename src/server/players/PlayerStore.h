#pragma once

#include "engine/json/Json.h"
#include "server/players/Database.h"

#include <optional>

namespace Server {

/// The accounts and their private entries. Every write raises the account's version, and stamps its entries with it.
class PlayerStore {
public:
    static constexpr size_t MaxKeysPerWrite = 10;
    static constexpr size_t MaxKeysPerPlayer = 100;
    static constexpr size_t MaxKeyBytes = 100;
    static constexpr size_t MaxValueBytes = 300'000;
    /// All of a player's keys and values together. The game's whole save is some tens of kilobytes.
    static constexpr size_t MaxPlayerBytes = 1024 * 1024;

    explicit PlayerStore(Database& database);

    /// The player's id; empty when there is no such account and none was to be made.
    std::string FindPlayer(const std::string& customId, bool create);
    /// Tables that refer to `players` with "ON DELETE CASCADE" lose the player's rows too.
    void DeletePlayer(const std::string& playerId);

    /// Within a transaction, where writers run beside each other: the statement that locks the player's account row
    /// until the transaction ends, as the first change of a player's rows does; none where the store takes one writer
    /// at a time. Every write of a player locks it before anything else of the player, so that two of them, at one
    /// server or two, wait for each other rather than each hold what the other waits for.
    static std::optional<Database::Statement> LockStatement(const Database& database, const std::string& playerId);
    /// The same for several players at once, in one statement that locks their rows in the order of their ids;
    /// `players` is their list as `PlayersList` writes it, to which the statement refers.
    static std::optional<Database::Statement> LockAllStatement(const Database& database, const std::string& players);
    /// The players' ids as the statement above takes them.
    static std::string PlayersList(std::span<const std::string> playerIds);
    /// Locks the account's row as `LockStatement` does. Throws `ApiError::NotAuthenticated` where the account is gone,
    /// as every call of the player that reads or writes its account does: a call let in by its ticket just before the
    /// player's deletion of the account committed is refused as the ticket now is.
    void Lock(const std::string& playerId);
    /// The key (`Database::Lock`) of an account that is still to be made, which a write that makes it locks first, as
    /// it would lock the account's row: two servers that make one account at once take turns over it, and neither
    /// holds the account that it is making while it waits for something that the other holds.
    static std::string NewAccountKey(std::string_view customId);

    int64_t Version(const std::string& playerId);
    /// As `{key: {"Value": text}}`. No keys means all.
    Engine::Json Read(const std::string& playerId, const std::vector<std::string>& keys, int64_t changedSince = -1);
    /// `Read`, with the account's version, in one statement: of one moment of the store, with no transaction.
    std::pair<int64_t, Engine::Json> ReadWithVersion(const std::string& playerId, const std::vector<std::string>& keys,
                                                     int64_t changedSince = -1);
    /// Throws an `ApiError` when a limit is passed, so it belongs in a transaction: a single value, or all of the
    /// player's entries after the write. Returns the account's new version.
    int64_t Write(const std::string& playerId, const std::map<std::string, std::string>& values,
                  const std::vector<std::string>& keysToRemove);

private:
    Database& _database;
};

} // namespace Server
