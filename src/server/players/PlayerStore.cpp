#include "server/players/PlayerStore.h"

#include "engine/core/Crypto.h"
#include "engine/core/Strings.h"
#include "server/players/ApiError.h"

#include <fmt/format.h>

namespace Server {

using namespace Engine;

PlayerStore::PlayerStore(Database& database) : _database(database) {}

std::string PlayerStore::FindPlayer(const std::string& customId, bool create) {
    const auto rows = _database.Run("SELECT id FROM players WHERE custom_id = ?", {customId});
    if (!rows.empty()) return rows[0][0];
    if (!create) return {};
    constexpr size_t IdBytes = 8;
    const std::string id = Strings::ToUpper(Crypto::ToHex(Crypto::RandomBytes(IdBytes)));
    // Another server may make the same account at the same time: the one that it made is the account.
    if (!_database
             .Run("INSERT INTO players (id, custom_id) VALUES (?, ?) ON CONFLICT (custom_id) DO NOTHING RETURNING id",
                  {id, customId})
             .empty())
        return id;
    return _database.Run("SELECT id FROM players WHERE custom_id = ?", {customId}).at(0)[0];
}

void PlayerStore::DeletePlayer(const std::string& playerId) {
    _database.Run("DELETE FROM players WHERE id = ?", {playerId});
}

std::optional<Database::Statement> PlayerStore::LockStatement(const Database& database, const std::string& playerId) {
    // Not FOR UPDATE: a row of another table that refers to the account (a league's result that another player's call
    // settles) may still be written beside it, as a save allows.
    if (database.Kind() != Database::Dialect::Postgres) return std::nullopt;
    return Database::Statement{"SELECT 1 FROM players WHERE id = ? FOR NO KEY UPDATE", {playerId}};
}

std::optional<Database::Statement> PlayerStore::LockAllStatement(const Database& database, const std::string& players) {
    if (database.Kind() != Database::Dialect::Postgres) return std::nullopt;
    // The rows are locked as they come out of the sort, so in the order of their ids, as every batch locks them.
    return Database::Statement{"SELECT 1 FROM players WHERE id = ANY(CAST(? AS TEXT[])) ORDER BY id FOR NO KEY UPDATE",
                               {players}};
}

std::string PlayerStore::PlayersList(std::span<const std::string> playerIds) {
    // An array's text: each id in quotes, with its quotes and backslashes escaped.
    std::string list = "{";
    for (const std::string& id : playerIds) {
        if (list.size() > 1) list += ',';
        list += '"';
        for (const char c : id) {
            if (c == '"' || c == '\\') list += '\\';
            list += c;
        }
        list += '"';
    }
    return list + "}";
}

std::string PlayerStore::NewAccountKey(std::string_view customId) {
    return fmt::format("new account {}", customId);
}

void PlayerStore::Lock(const std::string& playerId) {
    const Database::Statement find =
        LockStatement(_database, playerId)
            .value_or(Database::Statement{"SELECT 1 FROM players WHERE id = ?", {playerId}});
    if (_database.RunEach({&find, 1}).front().empty()) throw ApiError::NotAuthenticated();
}

int64_t PlayerStore::Version(const std::string& playerId) {
    // A text that an operator put there counts as the number that it begins with.
    const auto rows = _database.Run("SELECT CAST(version AS BIGINT) FROM players WHERE id = ?", {playerId});
    if (rows.empty()) throw ApiError::NotAuthenticated();
    return std::stoll(rows[0][0]);
}

Json PlayerStore::Read(const std::string& playerId, const std::vector<std::string>& keys, int64_t changedSince) {
    Json entries = Json::object();
    for (auto& row :
         _database.Run("SELECT key, value FROM user_data WHERE player = ? AND version > ?", {playerId, changedSince}))
        if (keys.empty() || std::ranges::count(keys, row[0]) > 0)
            entries[row[0]] = {{"Value", std::move(row[1])}, {"Permission", "Private"}};
    return entries;
}

std::pair<int64_t, Json> PlayerStore::ReadWithVersion(const std::string& playerId, const std::vector<std::string>& keys,
                                                      int64_t changedSince) {
    auto rows = _database.Run("SELECT CAST(players.version AS BIGINT), user_data.key, user_data.value FROM players "
                              "LEFT JOIN user_data ON user_data.player = players.id AND user_data.version > ? "
                              "WHERE players.id = ?",
                              {changedSince, playerId});
    if (rows.empty()) throw ApiError::NotAuthenticated();
    const int64_t version = std::stoll(rows[0][0]);
    Json entries = Json::object();
    for (auto& row : rows)
        // A player without entries has one row, whose key is null.
        if (!row[1].empty() && (keys.empty() || std::ranges::count(keys, row[1]) > 0))
            entries[row[1]] = {{"Value", std::move(row[2])}, {"Permission", "Private"}};
    return {version, std::move(entries)};
}

int64_t PlayerStore::Write(const std::string& playerId, const std::map<std::string, std::string>& values,
                           const std::vector<std::string>& keysToRemove) {
    if (values.size() + keysToRemove.size() > MaxKeysPerWrite) throw ApiError::TooManyKeys();
    for (const auto& [key, value] : values) {
        if (key.empty() || key.size() > MaxKeyBytes) throw ApiError::InvalidParams();
        if (value.size() > MaxValueBytes) throw ApiError::DataLengthExceeded();
    }
    // All at once: none needs an answer before the next. The account's row is the player's lock, which the first
    // takes: writers of the player's entries beside this one wait for its end.
    std::vector<Database::Statement> statements;
    statements.reserve(values.size() + keysToRemove.size() + 2);
    statements.push_back({"UPDATE players SET version = CAST(version AS BIGINT) + 1 WHERE id = ? RETURNING "
                          "CAST(version AS BIGINT)",
                          {playerId}});
    for (const std::string& key : keysToRemove)
        statements.push_back({"DELETE FROM user_data WHERE player = ? AND key = ?", {playerId, key}});
    // With the account's new version, which no edit by hand brings: the store counts an edit that keeps it as one.
    for (const auto& [key, value] : values)
        statements.push_back({"INSERT INTO user_data (player, key, value, version) SELECT ?, ?, ?, "
                              "CAST(version AS BIGINT) FROM players WHERE id = ? ON CONFLICT (player, key) DO UPDATE "
                              "SET value = excluded.value, version = excluded.version",
                              {playerId, key, value, playerId}});
    statements.push_back({"SELECT count(*), COALESCE(SUM(octet_length(key) + octet_length(value)), 0) FROM user_data "
                          "WHERE player = ?",
                          {playerId}});
    const auto answers = _database.RunEach(statements);
    if (answers.front().empty()) throw ApiError::NotAuthenticated();
    const int64_t version = std::stoll(answers.front()[0][0]);
    const Database::Row& stored = answers.back().at(0);
    if (std::stoull(stored[0]) > MaxKeysPerPlayer) throw ApiError::TooManyKeys();
    if (std::stoull(stored[1]) > MaxPlayerBytes) throw ApiError::DataLengthExceeded();
    return version;
}

} // namespace Server
