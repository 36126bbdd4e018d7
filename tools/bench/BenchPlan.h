#pragma once

#include "tools/bench/Benchmark.h"

#include <CLI/CLI.hpp>

#include <optional>

namespace Tools {

/// What the benchmark's command line asks for, refused before anything is flown when it cannot be measured.
struct BenchPlan {
    Benchmark::Options options;
    /// Its place in the play order; none for a line for each city.
    std::optional<int> city;
    int cardLevel = 24;
    /// A race of this many racers, beside the same flight alone; 0 for none.
    int racers = 0;
    /// The developer tools' budgets in place of a flight's figures.
    bool budgets = false;
    /// The software rasteriser's shading threads; 0 for its own choice.
    int threads = 0;

    /// As given: the city's number or "all", and WIDTHxHEIGHT.
    std::string cityText = "8"; // LABORATORY, the slowest city when each was measured
    std::string sizeText;
};

/// Adds the benchmark's options to `app`, which fills `plan` as it parses. `Check` then finishes it.
void DescribeBenchOptions(CLI::App& app, BenchPlan& plan);
/// Throws `std::invalid_argument`, naming the option, at the first one that the benchmark could not honour. Makes the
/// folder of `--frames`, as its writing would.
void CheckBenchOptions(const CLI::App& app, BenchPlan& plan);

} // namespace Tools
