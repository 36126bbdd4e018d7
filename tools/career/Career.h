#pragma once

#include "tools/driver/Autopilot.h"

namespace Tools {

/// How the autopilot fared in one city.
struct CityCareer {
    std::string city;
    int flights = 0;
    double gameMinutes = 0;
    bool finished = false;
    /// The number of flights that the economy means the city to take.
    int attempts = 0;
    /// Of the pig card, on the last flight.
    int cardLevel = 0;
    /// The most flights in a row with nothing to buy between them.
    int longestWait = 0;

    /// Finished within half to twice the economy's attempts.
    bool InRange() const { return finished && flights * 2 >= attempts && flights <= attempts * 2; }

    Engine::Json ToJson() const;
};

/// The game as a new player meets it: with its tutorials and its ad breaks.
DriverOptions CareerOptions();

using FlightListener = std::function<void(const CityCareer&, const Autopilot::Flight&)>;

/// Buys and flies in the current city until its finish is crossed, or gives up past twice the economy's attempts.
/// Without `buyCards` the pig keeps the cards it has, as a race's pig does.
CityCareer PlayCity(Driver& driver, const FlightListener& onFlight = {}, bool buyCards = true);

} // namespace Tools
