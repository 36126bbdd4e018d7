#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <stdexcept>
#include <string>

namespace Tools {

/// What a program would say in refusing `line` as its command line, or nothing: `describe` gives the parser its
/// options, and `check`, where the program has one, checks them once they are read.
inline std::string OptionRefusal(const std::string& line, const std::function<void(CLI::App&)>& describe,
                                 const std::function<void(CLI::App&)>& check = {}) {
    CLI::App app;
    describe(app);
    try {
        app.parse(line, false);
        if (check) check(app);
    } catch (const CLI::ParseError& error) {
        return error.what();
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "";
}

} // namespace Tools
