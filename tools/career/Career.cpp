/*
 * Plays one city by alternating card purchases with flights, and keeps a running tally in a
 * CityCareer. The tally is updated after each flight, handed to the listener, and returned once
 * the city is finished or the flight limit is reached. Callers judge the result through InRange
 * and ToJson.
 */
#include "tools/career/Career.h"

#include "game/economy/EconomyService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/levels/LevelController.h"

namespace Tools {

using namespace Vostrelin;

namespace {

constexpr int GiveUpAfterTimesAttempts = 2;

int AttemptsOfCurrentCity(const Driver& driver) {
    // The modulo makes levels past the end of the table start over: with 4 rows, level 5 reads row
    // 1. The table needs at least one row.
    const auto& rows = driver.Get<EconomyService>().Config().Levels;
    return rows.at(static_cast<size_t>(driver.Get<LevelController>().EconomyGameLevel()) % rows.size()).Attempts;
}

} // namespace

Json CityCareer::ToJson() const {
    return {{"city", city},
            {"flights", flights},
            {"game_minutes", std::round(gameMinutes * 10) / 10},
            {"finished", finished},
            {"in_range", InRange()},
            {"attempts", attempts},
            {"card_level", cardLevel},
            {"longest_wait", longestWait}};
}

DriverOptions CareerOptions() {
    DriverOptions options;
    options.remoteConfig["ad_settings"]["interstitial_enabled"] = true;
    options.printLevel = LogLevel::Error;
    return options;
}

CityCareer PlayCity(Driver& driver, const FlightListener& onFlight, bool buyCards) {
    Autopilot pilot(driver);
    pilot.PassScreens();
    CityCareer career{.city = driver.Get<LevelController>().CurrentLevelDisplayName(),
                      .attempts = AttemptsOfCurrentCity(driver)};
    const double start = driver.GetRuntime().Clock().Seconds();
    // With 10 attempts at most 20 flights are flown, and a finish on the 20th still counts.
    for (int wait = 0; !career.finished && career.flights < career.attempts * GiveUpAfterTimesAttempts;) {
        // A purchase resets the count and the flight after it makes it 1, so three flights on one
        // purchase give a wait of 3.
        if (buyCards && pilot.BuyCheapestCards() > 0) wait = 0;
        career.cardLevel = driver.Get<UpgradeController>().GetCardLevel(UpgradeCategory::Pig);

        const Autopilot::Flight flight = pilot.PlayFlight();
        ++career.flights;
        career.finished = flight.finished;
        career.longestWait = std::max(career.longestWait, ++wait);
        career.gameMinutes = (driver.GetRuntime().Clock().Seconds() - start) / 60;
        if (onFlight) onFlight(career, flight);
    }
    return career;
}

} // namespace Tools
