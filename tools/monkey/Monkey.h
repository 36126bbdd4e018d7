#pragma once

#include "engine/core/RandomGenerator.h"
#include "tools/driver/Driver.h"

namespace Tools {

/// Presses everything at random: taps, drags, pauses, lost networks and restarts.
class Monkey {
public:
    Monkey(Driver& driver, uint64_t seed) : _driver(driver), _random(seed) {}

    /// Throws a `DriverError` at an error in the log, or when the game is left with no way on: every so often, a
    /// sensible player must be able to take over and finish a flight.
    void Run(int steps);

private:
    /// Returns what it did.
    std::string_view Step();
    void TapAControl();
    void PullTheSlingshot();
    void SwitchTheNetwork();
    void CheckThereIsAWayOn();
    Engine::Vector2 AnyPlace();

    Driver& _driver;
    Engine::RandomGenerator _random;
    bool _hasBeenOffline = false;
    bool _hasSlept = false;
};

} // namespace Tools
