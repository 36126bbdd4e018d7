/*
 * Turns command-line text into the options that a Driver takes. The seed and content options stand
 * alone so that other tools can add them too. DescribeDriveOptions binds the options to the fields
 * of a plan, which must therefore stay in place until parsing is done, and DriveOptions then turns
 * the parsed plan into the final options.
 */
#include "tools/driver/DrivePlan.h"

#include <charconv>
#include <cstdint>

namespace Tools {

CLI::Option* AddSeedOption(CLI::App& app, uint64_t& seed, std::string description) {
    const CLI::Validator wholeNumber(
        [](const std::string& text) {
            uint64_t number = 0;
            const char* const end = text.data() + text.size();
            const auto [last, error] = std::from_chars(text.data(), end, number);
            // An empty string from a CLI11 validator means that the text is accepted. The whole
            // text must be consumed, so "12a" is refused, as are a minus sign and a number too
            // large for 64 bits.
            if (error == std::errc{} && last == end && !text.empty()) return std::string();
            return fmt::format("a seed is a whole number from 0 to {}, not \"{}\"", UINT64_MAX, text);
        },
        "");
    return app.add_option("--seed", seed, std::move(description))->check(wholeNumber);
}

CLI::Option* AddContentOption(CLI::App& app, std::filesystem::path& folder, std::string description) {
    return app.add_option("--content", folder, std::move(description))->check(CLI::ExistingDirectory);
}

void DescribeDriveOptions(CLI::App& app, DrivePlan& plan) {
    DriverOptions& options = plan.options;
    app.add_option("script", plan.script, "The script to play")->required();
    AddSeedOption(app, options.seed, "Of all that is random");
    app.add_option("--data-dir", options.dataDir, "Where progress is kept; without it, the game starts fresh");
    app.add_option("--out", options.outDir, "Where screenshots go")->capture_default_str();
    AddContentOption(app, options.contentDir, "Another content folder");
    app.add_option("--server", options.serverUrl, "A backend's URL, in place of the embedded one");
    // The delimiter splits 540x960 into two values, and the range check applies to each.
    app.add_option("--size", plan.size,
                   "Of the window in pixels, as 540x960: each side from 16 to 4096; beyond 9:21 or 3:4 the game keeps "
                   "a centred frame")
        ->type_name("WIDTHxHEIGHT")
        ->delimiter('x')
        ->expected(2)
        ->check(CLI::Range(16, 4096).description(""));
    app.add_flag("--verbose", plan.verbose, "Print the whole log");
    app.add_flag("--dev", options.development, "Turn developer features on, such as the developer panel");
}

DriverOptions DriveOptions(const DrivePlan& plan) {
    DriverOptions options = plan.options;
    // The parser fills only the plan's size, so it is carried over to the screen size here.
    options.screenSize = {plan.size[0], plan.size[1]};
    if (plan.verbose) options.printLevel = Engine::LogLevel::Info;
    return options;
}

} // namespace Tools
