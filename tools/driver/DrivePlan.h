#pragma once

#include "tools/driver/Driver.h"

#include <CLI/CLI.hpp>

namespace Tools {

/// `--seed`: a whole number from 0. A minus sign would otherwise wrap round to a seed of twenty digits.
CLI::Option* AddSeedOption(CLI::App& app, uint64_t& seed, std::string description);

/// `--content`: a folder that is there. A missing one would be told only as its first document missing.
CLI::Option* AddContentOption(CLI::App& app, std::filesystem::path& folder, std::string description);

/// What the drive's command line asks for.
struct DrivePlan {
    DriverOptions options;
    std::string script;
    std::vector<int> size{options.screenSize.x, options.screenSize.y};
    bool verbose = false;
};

/// Adds the drive's options to `app`, which fills `plan` as it parses and refuses what it cannot play.
void DescribeDriveOptions(CLI::App& app, DrivePlan& plan);
/// The options that the driver takes, from a parsed plan.
DriverOptions DriveOptions(const DrivePlan& plan);

} // namespace Tools
