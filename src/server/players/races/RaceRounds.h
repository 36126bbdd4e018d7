#pragma once

#include "server/players/Database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Server {

/// The rounds that the relay saw start, each with the racers that were in its room then, so that a prize is paid
/// only for a race that ran with the player in it. A round is kept as long as a game keeps its claim.
class RaceRounds {
public:
    /// A week, as long as a game keeps a claim that it could not send, and a day to spare.
    static constexpr int64_t KeptMs = 8LL * 24 * 3600 * 1000;
    static constexpr const char* UnknownRace = "unknown_race";

    explicit RaceRounds(Database& database);

    /// "racers" are the ids that the relay published for the members of the room.
    void Record(const std::string& roomId, int round, const std::vector<std::string>& racers, int64_t nowMs);
    /// True when the race key names a round that started with `racerId` in its room.
    bool Ran(const std::string& raceKey, const std::string& racerId);

private:
    Database& _database;
};

} // namespace Server
