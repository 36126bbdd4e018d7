/*
 * Prints the testers' overrides as text for the developer panel and puts them back to their start
 * values.
 */
#include "game/race/bots/RaceDevState.h"

#include <fmt/format.h>

namespace Vostrelin {
namespace {

// Every value below 1 reads as not overridden: 0 gives "remote config", while 45 gives "45 s".
std::string Override(int seconds) {
    return seconds < 1 ? std::string("remote config") : fmt::format("{} s", seconds);
}

} // namespace

std::string RaceDevState::Line() {
    std::string line = "After first finish: " + Override(AfterFirstFinishSeconds) +
                       "\nRace cap: " + Override(RaceCapSeconds) + "\nQuick race wait: " + Override(QuickWaitSeconds) +
                       "\n" + fmt::format("Show bot bodies: {}", ShowBotBodies ? "True" : "False");
    if (!Note.empty()) line += "\n" + Note;
    return line;
}

void RaceDevState::Reset() {
    AfterFirstFinishSeconds = 0;
    RaceCapSeconds = 0;
    QuickWaitSeconds = 0;
    ShowBotBodies = false;
    Note.clear();
}

} // namespace Vostrelin
