#pragma once

#include "engine/core/Curve.h"
#include "tools/driver/Driver.h"

namespace Tools {

/// Plays the game through its real screens with a player's inputs alone. It gets past tutorials, popups and ad
/// breaks by tapping, and never asks for a video or spends rubies. A game with no way on throws a `DriverError`.
///
///     pilot.BuyCheapestCards();
///     pilot.PlayFlight();
class Autopilot {
public:
    struct Flight {
        uint64_t metres = 0;
        bool finished = false;
    };

    explicit Autopilot(Driver& driver) : _driver(driver) {}

    /// Taps whatever leads on until the condition holds.
    void PassUntil(const std::function<bool()>& condition, std::string_view what);
    /// From the boot, the results or a popup, until the lobby or the slingshot waits for the player.
    void PassScreens();
    /// Does nothing outside the lobby. Returns how many were bought.
    int BuyCheapestCards();
    /// From anywhere outside a flight into the air, with a full pull.
    void Launch();
    /// Moves the stick for this moment of a flight; a few times a second is enough. Runs no frame.
    void Steer();
    /// Steers for so long, or until the flight ends.
    void Glide(double seconds);
    /// Puts the pig in flight beside the city's first node of that name, `offset.y` over the ground, flying along the
    /// course.
    void Warp(const std::string& target, Engine::Vector3 offset);
    /// Steers until the flight ends.
    Flight Fly();
    /// Launches, flies and passes the results.
    Flight PlayFlight();

private:
    bool TapWayOn();
    /// The developer panel stands in front of every screen and takes every tap: it is closed first, as with the back
    /// key.
    bool CloseDeveloperPanel();
    void TapAnythingHarmless();
    bool IsLobbyIdle() const;
    /// The buy button of the cheapest card that can be bought now.
    std::optional<std::string> CheapestCard() const;

    Driver& _driver;
    /// How many controls the fallback has tapped, so that the next one is another.
    size_t _harmlessTaps = 0;
    /// The centre line of the city last flown, by its document, read once rather than at every steer.
    std::string _centreLineLevel;
    Engine::Curve _centreLine;
};

} // namespace Tools
