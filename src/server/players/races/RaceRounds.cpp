/*
 * Writes one row per racer of a started round under the key "room:round", and later answers
 * whether a racer has a row under a given key.
 */
#include "server/players/races/RaceRounds.h"

namespace Server {

RaceRounds::RaceRounds(Database& database) : _database(database) {}

void RaceRounds::Record(const std::string& roomId, int round, const std::vector<std::string>& racers, int64_t nowMs) {
    const std::string key = roomId + ":" + std::to_string(round);
    _database.Transact([&] {
        // Old rows are cleared only here, so Ran may find one past KeptMs until the next Record.
        _database.Run("DELETE FROM race_rounds WHERE at < ?", {nowMs - KeptMs});
        for (const std::string& racer : racers)
            _database.Run("INSERT INTO race_rounds (race_key, racer, at) VALUES (?, ?, ?) ON CONFLICT (race_key, "
                          "racer) DO UPDATE SET at = excluded.at",
                          {key, racer, nowMs});
    });
}

bool RaceRounds::Ran(const std::string& raceKey, const std::string& racerId) {
    return !_database.Run("SELECT 1 FROM race_rounds WHERE race_key = ? AND racer = ?", {raceKey, racerId}).empty();
}

} // namespace Server
