#pragma once

#include "server/players/PlayerStore.h"

#include <filesystem>
#include <map>

namespace Server {

/// The player's progress record, as the game saves it.
inline constexpr std::string_view ProgressKey = "RazUvorOziz";

/// A game saves its progress now and then, so a flight may come from a city or so past the one that it last saved.
inline constexpr int64_t UnsavedCities = 1;

/// The furthest city that the player's saved progress has reached: its city of the play order, or the count of cities
/// passed along the way, whichever is further. 0 without a save, or with one that the game could not load either.
int64_t FurthestCity(PlayerStore& players, const std::string& playerId);

/// The cities of the game's content in their play order ("config/levels.json"), with the length of each course from
/// the slingshot to the finish, as the city's own document gives it. Read once for each content folder.
class CityCourses {
public:
    static const CityCourses& Of(const std::filesystem::path& contentDir);

    /// The longest course among the first cities up to `city`; 0 when the content names none.
    double LongestUpTo(int64_t city) const;
    /// By city, from 0; a city without a course is left out.
    std::map<int64_t, double> All() const;

private:
    explicit CityCourses(const std::filesystem::path& contentDir);

    std::vector<double> _metres;
};

} // namespace Server
