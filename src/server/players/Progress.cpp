/*
 * Turns a player's saved progress into a city index, and the content's JSON documents into a list
 * of course lengths under the same kind of index. The progress is read from the store at each
 * call, while the courses stay in memory for the life of the process.
 */
#include "server/players/Progress.h"

#include "engine/platform/Files.h"
#include "server/players/FunctionHelpers.h"

#include <map>
#include <memory>
#include <mutex>

namespace Server {

using namespace Engine;

int64_t FurthestCity(PlayerStore& players, const std::string& playerId) {
    const Json stored = players.Read(playerId, {std::string(ProgressKey)});
    const auto entry = stored.find(ProgressKey);
    if (entry == stored.end()) return 0;
    Json progress;
    try {
        progress = ParseJson((*entry)["Value"].get<std::string>());
    } catch (const JsonError&) {
        return 0;
    }
    int64_t furthest = 0;
    // Starting from 0, a field without an integer or with a negative one changes nothing: 3, 5 and
    // two missing fields give 5.
    if (progress.is_object())
        for (const char* key : {"currentLevel", "frontierLevel", "economyLevelIndex", "frontierEconomyLevelIndex"})
            furthest = std::max(furthest, Integer(progress, key).value_or(0));
    return furthest;
}

const CityCourses& CityCourses::Of(const std::filesystem::path& contentDir) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<const CityCourses>> read;
    // Held while the files are read too, so that threads asking at once share one reading. If that
    // throws, the entry stays null and the next call tries again.
    const std::scoped_lock alone(mutex);
    auto& courses = read[contentDir];
    if (!courses) courses.reset(new CityCourses(contentDir));
    return *courses;
}

CityCourses::CityCourses(const std::filesystem::path& contentDir) {
    const auto document = [&](const std::string& key) {
        const std::filesystem::path file = contentDir / (key + ".json");
        const auto text = Files::Read(file);
        return text ? ParseJson(*text, file.string()) : Json();
    };
    const Json levels = document("config/levels");
    if (!levels.is_object() || !levels.contains("_chapters")) return;
    for (const Json& chapter : levels["_chapters"])
        for (const Json& level : chapter.value("_levels", Json::array())) {
            const Json city = document(level.value("_level", "")).value("city", Json::object());
            const auto metres = city.find("metres");
            // A city without a numeric length still takes its place as 0, or every later city
            // would shift down by one.
            _metres.push_back(metres != city.end() && metres->is_number() ? metres->get<double>() : 0);
        }
}

double CityCourses::LongestUpTo(int64_t city) const {
    double longest = 0;
    // `city` itself counts: with lengths 500, 0, 700, city 1 gives 500 and city 2 gives 700. Past
    // the end, the whole list counts; a negative city gives 0.
    for (int64_t i = 0; i < std::ssize(_metres) && i <= city; ++i)
        longest = std::max(longest, _metres[static_cast<size_t>(i)]);
    return longest;
}

std::map<int64_t, double> CityCourses::All() const {
    std::map<int64_t, double> courses;
    for (size_t city = 0; city < _metres.size(); ++city)
        if (_metres[city] > 0) courses[static_cast<int64_t>(city)] = _metres[city];
    return courses;
}

} // namespace Server
