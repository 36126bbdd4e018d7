/*
 * Turns the backend's JSON into a season board or a claim result, and derives a few display
 * figures from them. Absent or mistyped members become defaults instead of errors, so one bad
 * field does not cost the whole board. Parse reads the rows and the player's own entry through
 * ParseRow, and takes the remaining figures member by member.
 */
#include "game/race/leaderboard/RaceLeaderboard.h"

#include "engine/core/Time.h"
#include "game/rules/MultiplayerSettings.h"

namespace Vostrelin {
namespace {

/// A 32-bit member; `fallback` when absent or not a whole number.
int IntAt(const Json& object, const char* key, int fallback = 0) {
    const auto found = object.find(key);
    // A number written as 3.0 is a float to the JSON library and gives the fallback. Unsigned
    // numbers pass this test too, which is why they are split off next.
    if (found == object.end() || !found->is_number_integer()) return fallback;
    // Read as signed, a number past 63 bits would wrap round to a negative one.
    if (found->is_number_unsigned()) return static_cast<int>(std::min<uint64_t>(found->get<uint64_t>(), INT32_MAX));
    return static_cast<int>(std::clamp<int64_t>(found->get<int64_t>(), INT32_MIN, INT32_MAX));
}

const Json* ObjectAt(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? &*found : nullptr;
}

} // namespace

SeasonClaim SeasonClaim::Parse(const Json& answer) {
    const Json* claim = ObjectAt(answer, "claim");
    const auto repeated = answer.find("repeated");
    // Any object counts as answered. Without a "claim" member the rank stays 0, so Granted() is
    // false.
    return {.Answered = true,
            .Rank = claim ? IntAt(*claim, "rank") : 0,
            .Repeated = repeated != answer.end() && repeated->is_boolean() && repeated->get<bool>(),
            .Trophies = claim ? IntAt(*claim, "trophies") : 0,
            .Matches = claim ? IntAt(*claim, "matches") : 0};
}

std::string RaceLeaderboardEnvironment::SourceName() {
    return EnumName(Source);
}

RaceLeaderboardEntry RaceLeaderboard::ParseRow(const Json& row) {
    RaceLeaderboardEntry entry;
    entry.Rank = IntAt(row, "rank");
    // Answers without a "place" use the rank for both.
    entry.Place = row.contains("place") ? IntAt(row, "place") : entry.Rank;
    if (const auto name = row.find("nickname"); name != row.end() && name->is_string())
        // Without "<" and ">", which would read as tags, and as players may write one: printable, of a nickname's
        // length.
        entry.Nickname = MultiplayerSettings::SanitizeNickname(name->get<std::string>());
    entry.IconIndex = IntAt(row, "icon");
    entry.Matches = IntAt(row, "matches");
    entry.Trophies = IntAt(row, "trophies");
    return entry;
}

std::shared_ptr<RaceLeaderboard> RaceLeaderboard::Parse(const Json& token) {
    if (!token.is_object()) return nullptr;
    auto board = std::make_shared<RaceLeaderboard>();
    board->Version = IntAt(token, "version");
    board->Players = IntAt(token, "players");
    // Left empty when absent, so that an unknown end differs from one that is 0 seconds away.
    if (const auto ends = token.find("endsIn"); ends != token.end() && ends->is_number_integer())
        board->EndsInSeconds = IntAt(token, "endsIn");
    board->ReceivedAt = static_cast<float>(Time::RealtimeSinceStartup());
    if (const auto rows = token.find("rows"); rows != token.end() && rows->is_array())
        for (const Json& row : *rows)
            if (row.is_object()) board->Rows.push_back(ParseRow(row));
    if (const Json* me = ObjectAt(token, "me")) board->Me = ParseRow(*me);
    if (const Json* outside = ObjectAt(token, "outside"))
        board->Outside = RaceLeaderboardEntry{.Matches = IntAt(*outside, "matches"),
                                              .Trophies = IntAt(*outside, "trophies"),
                                              .Beyond = IntAt(*outside, "beyond")};
    // A rank below 1 means that no reward waits; the reward fields then keep their defaults, with
    // -1 as the season.
    if (const Json* last = ObjectAt(token, "lastSeason"); last && IntAt(*last, "rank") > 0) {
        board->RewardSeason = IntAt(*last, "version", -1);
        board->RewardRank = IntAt(*last, "rank");
        board->RewardPosition = last->contains("position") ? IntAt(*last, "position") : board->RewardRank;
    }
    if (const Json* next = ObjectAt(token, "next")) {
        board->NextRank = next->contains("place") ? IntAt(*next, "place") : IntAt(*next, "rank");
        board->NextTrophies = IntAt(*next, "trophies");
    }
    return board;
}

std::string RaceLeaderboard::BeyondText(int beyond) {
    constexpr int Million = 1'000'000;
    // Only whole millions are shortened: 2000000 gives "2M+", while 2500000 stays "2500000+".
    if (beyond >= Million && beyond % Million == 0) return fmt::format("{}M+", beyond / Million);
    return fmt::format("{}+", beyond);
}

void RaceLeaderboard::ClearReward() {
    RewardPosition = 0;
    RewardSeason = -1;
    RewardRank = 0;
}

int RaceLeaderboard::TrophiesToNext() const {
    if (!Me || NextRank < 1) return 0;
    // With 100 trophies against 120 the answer is 20. On a tie, or with a next place already
    // overtaken, it is 1, because 0 is kept for having no next place.
    return std::max(1, NextTrophies - Me->Trophies);
}

} // namespace Vostrelin
