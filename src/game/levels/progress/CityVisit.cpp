/*
 * Tells whether a single-player visit is under way, and words the texts shown for it; an empty
 * city name gives a shorter message, or no label at all.
 */
#include "game/levels/progress/CityVisit.h"

#include "game/saving/RazUvorOziz.h"

namespace Vostrelin::CityVisit {

bool IsVisitingSinglePlayer(const RazUvorOziz& data, bool tournamentOrRace) {
    return data.IsVisitingCity() && !tournamentOrRace;
}

std::string LockedBarMessage(const std::string& latestCityName) {
    return latestCityName.empty() ? "Unlocks from latest city" : "Unlocks from latest city: " + latestCityName;
}

std::optional<std::string> CityLabel(bool visiting, const std::string& cityName) {
    return visiting && !cityName.empty() ? std::optional(cityName) : std::nullopt;
}

} // namespace Vostrelin::CityVisit
