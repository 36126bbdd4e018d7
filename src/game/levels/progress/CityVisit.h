#pragma once

#include <optional>
#include <string>

namespace Vostrelin {

struct RazUvorOziz;

/// What belongs to the frontier, and is locked while a passed city is visited.
enum class CityVisitFeature { Missions, Leagues, FlightBar, ChestRoom };

/// The rules and texts that those features share.
namespace CityVisit {

bool IsVisitingSinglePlayer(const RazUvorOziz& data, bool tournamentOrRace);

constexpr bool IsFeatureLocked(CityVisitFeature, bool visiting) {
    return visiting;
}

/// An animation asks for the player's attention only on the frontier; a mark that tells what waits stays shown.
constexpr bool CallsForAttention(bool due, bool visiting) {
    return due && !visiting;
}

/// A feature opens its popup by itself only on the frontier.
constexpr bool AllowsAutoOpen(bool visiting) {
    return !visiting;
}

std::string LockedBarMessage(const std::string& latestCityName);
std::optional<std::string> CityLabel(bool visiting, const std::string& cityName);

} // namespace CityVisit
} // namespace Vostrelin
