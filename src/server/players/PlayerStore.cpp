#include "server/players/PlayerStore.h"

#include "engine/core/Crypto.h"
#include "engine/core/Strings.h"
#include "server/players/ApiError.h"

namespace Server {

using namespace Engine;

PlayerStore::PlayerStore(Database& database) : _database(database) {
    database.Run("CREATE TABLE IF NOT EXISTS players ("
                 "id TEXT PRIMARY KEY, custom_id TEXT NOT NULL UNIQUE, version INTEGER NOT NULL DEFAULT 0)");
    database.Run("CREATE TABLE IF NOT EXISTS user_data (player TEXT NOT NULL REFERENCES players ON DELETE CASCADE, "
                 "key TEXT NOT NULL, value TEXT NOT NULL, version INTEGER NOT NULL, PRIMARY KEY (player, key))");
    // An operator who edits a value by hand changes it as a write would, or a game that reads what has changed since
    // its last write would not see the edit, and overwrite it.
    database.Run("CREATE TRIGGER IF NOT EXISTS user_data_edited AFTER UPDATE OF value ON user_data "
                 "WHEN NEW.version = OLD.version BEGIN "
                 "UPDATE players SET version = version + 1 WHERE id = NEW.player; "
                 "UPDATE user_data SET version = (SELECT version FROM players WHERE id = NEW.player) "
                 "WHERE player = NEW.player AND key = NEW.key; END");
}

std::string PlayerStore::FindPlayer(const std::string& customId, bool create) {
    const auto rows = _database.Run("SELECT id FROM players WHERE custom_id = ?", {customId});
    if (!rows.empty()) return rows[0][0];
    if (!create) return {};
    constexpr size_t IdBytes = 8;
    const std::string id = Strings::ToUpper(Crypto::ToHex(Crypto::RandomBytes(IdBytes)));
    _database.Run("INSERT INTO players (id, custom_id) VALUES (?, ?)", {id, customId});
    return id;
}

void PlayerStore::DeletePlayer(const std::string& playerId) {
    _database.Run("DELETE FROM players WHERE id = ?", {playerId});
}

int64_t PlayerStore::Version(const std::string& playerId) {
    // A text that an operator put there counts as the number that it begins with.
    return std::stoll(_database.Run("SELECT CAST(version AS INTEGER) FROM players WHERE id = ?", {playerId}).at(0)[0]);
}

Json PlayerStore::Read(const std::string& playerId, const std::vector<std::string>& keys, int64_t changedSince) {
    Json entries = Json::object();
    for (auto& row :
         _database.Run("SELECT key, value FROM user_data WHERE player = ? AND version > ?", {playerId, changedSince}))
        if (keys.empty() || std::ranges::count(keys, row[0]) > 0)
            entries[row[0]] = {{"Value", std::move(row[1])}, {"Permission", "Private"}};
    return entries;
}

void PlayerStore::Write(const std::string& playerId, const std::map<std::string, std::string>& values,
                        const std::vector<std::string>& keysToRemove) {
    if (values.size() + keysToRemove.size() > MaxKeysPerWrite) throw ApiError::TooManyKeys();
    _database.Run("UPDATE players SET version = CAST(version AS INTEGER) + 1 WHERE id = ?", {playerId});
    const int64_t version = Version(playerId);

    for (const std::string& key : keysToRemove)
        _database.Run("DELETE FROM user_data WHERE player = ? AND key = ?", {playerId, key});
    for (const auto& [key, value] : values) {
        if (key.empty() || key.size() > MaxKeyBytes) throw ApiError::InvalidParams();
        if (value.size() > MaxValueBytes) throw ApiError::DataLengthExceeded();
        _database.Run("INSERT OR REPLACE INTO user_data VALUES (?, ?, ?, ?)", {playerId, key, value, version});
    }
    const Database::Row stored = _database.Run(
        "SELECT count(*), COALESCE(SUM(length(CAST(key AS BLOB)) + length(CAST(value AS BLOB))), 0) FROM user_data "
        "WHERE player = ?",
        {playerId})[0];
    if (std::stoull(stored[0]) > MaxKeysPerPlayer) throw ApiError::TooManyKeys();
    if (std::stoull(stored[1]) > MaxPlayerBytes) throw ApiError::DataLengthExceeded();
}

} // namespace Server
