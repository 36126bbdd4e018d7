#include "game/arena/LevelBoard.h"

#include "engine/core/Strings.h"

namespace Vostrelin {
namespace {

template <class T>
T Member(const Json& object, const char* key, T fallback) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? fallback : found->get<T>();
}

std::optional<int> Optional(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return found->get<int>();
}

} // namespace

LevelBoard LevelBoard::Failed(std::string error, int level) {
    LevelBoard board;
    board.Level = level;
    board.Error = error.empty() ? ErrorBadAnswer : std::move(error);
    return board;
}

LevelBoard LevelBoard::AsOutdatedBuild() const {
    LevelBoard copy = *this;
    copy.OutdatedBuild = true;
    return copy;
}

LevelBoard LevelBoard::Parse(const Json* data) {
    if (!data || !data->is_object()) return Failed(ErrorBadAnswer);
    try {
        const auto ok = data->find("ok");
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
        if (!row.is_object()) continue;
        const auto timeMs = row.find("timeMs");
        parsed.push_back(
            {.Rank = Member(row, "rank", 0),
             .Nickname = Strings::Replace(Strings::Replace(Member<std::string>(row, "nickname", ""), "<", ""), ">", ""),
             .IconIndex = Member(row, "icon", 0),
             .TimeMs = timeMs != row.end() && !timeMs->is_null() ? timeMs->get<int>() : Member(row, "time_ms", 0),
             .IsMe = Member(row, "me", false)});
    }
    return parsed;
}

} // namespace Vostrelin
