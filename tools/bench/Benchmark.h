#pragma once

#include "tools/driver/Driver.h"

#include <chrono>
#include <filesystem>

namespace Tools {

/// Measures the game from a save that `JumpToCity` made. Every frame is drawn, by whatever rasteriser there is, as
/// fast as it can be; the game itself stays on the virtual clock, so every run flies the same flight.
class Benchmark {
public:
    using WallClock = std::chrono::steady_clock;

    struct Options {
        DriverOptions driver;
        WallClock::time_point processStart;
        /// Flights flown after the measured one, without drawing, to see whether memory grows.
        int extraFlights = 0;
        /// The flight is a quick race's, in the first race city, beside three other racers.
        bool race = false;
        /// Race bots that fly the measured flight beside the player's pig, as a race's host flies them.
        int bots = 0;
        /// The bots' bodies are drawn, as a race draws the ghosts of the other racers.
        bool botsShown = false;
        /// Where a line of figures for each frame of the flight goes; empty for nowhere.
        std::filesystem::path framesFile;
        /// The meshes that submitted the most triangles a frame, shadows included, with what each submitted.
        int meshes = 0;
        /// The other threads' processor time in each part of the frame, each finished before the next begins: the
        /// waits slow the flight, so its other figures are not comparable.
        bool passes = false;
        /// Only the start and the city's loading: no flight.
        bool loadOnly = false;
    };

    /// The save and the settings that open the races and take a quick race to the heaviest race city.
    static void PrepareRace(DriverOptions& options);
    static void PrepareRaceSave(Driver& driver);

    static Engine::Json Run(const Options& options);
    /// The developer tools' budgets, in allocations and samples rather than time: the flight profiler's tick, the
    /// recorder's sampling and the ghosts' replay. Nothing is drawn.
    static Engine::Json DevToolBudgets(const Options& options);
};

} // namespace Tools
