#include "server/players/PlayerStore.h"

#include "engine/core/Crypto.h"
#include "engine/core/Strings.h"
#include "server/players/ApiError.h"

namespace Server {

using namespace Engine;

PlayerStore::PlayerStore(Database& database) : _database(database) {}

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
    return std::stoll(_database.Run("SELECT CAST(version AS BIGINT) FROM players WHERE id = ?", {playerId}).at(0)[0]);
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
    _database.Run("UPDATE players SET version = CAST(version AS BIGINT) + 1 WHERE id = ?", {playerId});
    const int64_t version = Version(playerId);

    for (const std::string& key : keysToRemove)
        _database.Run("DELETE FROM user_data WHERE player = ? AND key = ?", {playerId, key});
    for (const auto& [key, value] : values) {
        if (key.empty() || key.size() > MaxKeyBytes) throw ApiError::InvalidParams();
        if (value.size() > MaxValueBytes) throw ApiError::DataLengthExceeded();
        // Replaced rather than updated, so that no write counts as an edit by hand.
        _database.Run("DELETE FROM user_data WHERE player = ? AND key = ?", {playerId, key});
        _database.Run("INSERT INTO user_data (player, key, value, version) VALUES (?, ?, ?, ?)",
                      {playerId, key, value, version});
    }
    const Database::Row stored = _database.Run(
        "SELECT count(*), COALESCE(SUM(octet_length(key) + octet_length(value)), 0) FROM user_data WHERE player = ?",
        {playerId})[0];
    if (std::stoull(stored[0]) > MaxKeysPerPlayer) throw ApiError::TooManyKeys();
    if (std::stoull(stored[1]) > MaxPlayerBytes) throw ApiError::DataLengthExceeded();
}

} // namespace Server
