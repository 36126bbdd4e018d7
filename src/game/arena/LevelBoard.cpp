/*
 * Turns the backend's JSON about a city's best times into a LevelBoard, or into a failed board
 * with an error. The small readers treat a missing or null member as absent and throw on a wrong
 * type or range, and Parse catches what they throw, so one malformed value fails the whole answer
 * instead of passing as a default.
 */
#include "game/arena/LevelBoard.h"

#include "game/backend/JsonMembers.h"
#include "game/rules/MultiplayerSettings.h"

namespace Vostrelin {
namespace {

/// A number past the member's range is of the wrong type: read as it stands, it would wrap round or overflow.
template <class T>
T Read(const Json& value) {
    // bool counts as arithmetic in C++, so it is excluded here and left to the JSON type check of
    // get.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
        if (value.is_number() && !JsonMembers::Fits<T>(value)) throw JsonError("a number out of range");
    return value.get<T>();
}

template <class T>
T Member(const Json& object, const char* key, T fallback) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? fallback : Read<T>(*found);
}

// Keeps "no value" apart from 0, which a fallback could not do for a rank or a time.
std::optional<int> Optional(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return Read<int>(*found);
}

} // namespace

LevelBoard LevelBoard::Failed(std::string error, int level) {
    LevelBoard board;
    board.Level = level;
    board.Error = error.empty() ? ErrorBadAnswer : std::move(error);
    return board;
}

LevelBoard LevelBoard::AsOutdatedBuild() const {
    // Marks a copy, so the board it is called on keeps its own flag.
    LevelBoard copy = *this;
    copy.OutdatedBuild = true;
    return copy;
}

LevelBoard LevelBoard::Parse(const Json* data) {
    if (!data || !data->is_object()) return Failed(ErrorBadAnswer);
    try {
        const auto ok = data->find("ok");
        // Anything but a boolean true is a failure. The backend's own error text is kept, and an
        // empty or missing one becomes "bad_answer" in Failed.
        if (ok == data->end() || !ok->is_boolean() || !ok->get<bool>())
            return Failed(Member<std::string>(*data, "error", ""), Member(*data, "level", -1));
        LevelBoard board;
        board.Ok = true;
        board.Level = Member(*data, "level", -1);
        board.Rank = Optional(*data, "rank");
        board.BestMs = Optional(*data, "best_ms");
        board.Improved = Member(*data, "improved", false);
        board.Beyond = Member(*data, "beyond", false);
        board.SizeLimit = Member(*data, "size_limit", 0);
        board.Players = std::max(0, Member(*data, "players", 0));
        board.Start = std::max(0, Member(*data, "start", 0));
        // Missing rows, or rows that are no array, leave the list empty without failing the board.
        if (const auto rows = data->find("rows"); rows != data->end() && rows->is_array())
            board.Rows = ParseRows(*rows);
        return board;
    } catch (const std::exception&) {
        return Failed(ErrorBadAnswer);
    }
}

std::vector<LevelBoardRow> LevelBoard::ParseRows(const Json& rows) {
    std::vector<LevelBoardRow> parsed;
    for (const Json& row : rows) {
        // An entry that is no object is skipped, while a member of the wrong type inside an object
        // throws and reaches the catch in Parse.
        if (!row.is_object()) continue;
        // The time may come under either of two keys: "timeMs" wins, and "time_ms" is read only
        // when the first is missing or null.
        const auto timeMs = row.find("timeMs");
        parsed.push_back(
            {.Rank = Member(row, "rank", 0),
             // Without "<" and ">", which would read as tags, and as players may write one: printable, of a nickname's
             // length.
             .Nickname = MultiplayerSettings::SanitizeNickname(Member<std::string>(row, "nickname", "")),
             .IconIndex = Member(row, "icon", 0),
             .TimeMs = timeMs != row.end() && !timeMs->is_null() ? Read<int>(*timeMs) : Member(row, "time_ms", 0),
             .IsMe = Member(row, "me", false)});
    }
    return parsed;
}

} // namespace Vostrelin
