/*
 * Writes balances with dots between the digit groups, by replacing the commas that the number
 * format produces, and countdowns in their two largest units. `HoursAndMinutes` hands anything
 * under an hour to `MinutesAndSeconds`.
 */
#include "game/common/text/StringFormatHelper.h"

#include "engine/core/NumberFormat.h"

#include <algorithm>

namespace Vostrelin::StringFormatHelper {
namespace {

std::string WithDots(std::string text) {
    std::ranges::replace(text, ',', '.');
    return text;
}

} // namespace

std::string FormatBalance(uint64_t value) {
    return WithDots(Engine::FormatNumber(value, DotSeparator));
}
std::string FormatBalance(int64_t value) {
    return WithDots(Engine::FormatNumber(value, DotSeparator));
}
std::string FormatBalance(int32_t value) {
    return FormatBalance(static_cast<int64_t>(value));
}

std::string MinutesAndSeconds(int64_t seconds) {
    // A countdown that has run past its end shows "0s".
    seconds = std::max<int64_t>(seconds, 0);
    if (seconds < 60) return fmt::format("{}s", seconds);
    return fmt::format("{}m {:02}s", seconds / 60, seconds % 60);
}

std::string HoursAndMinutes(int64_t seconds) {
    if (seconds < 3600) return MinutesAndSeconds(seconds);
    // 93900 seconds are 26 hours and 1565 minutes in all; 1565 % 60 leaves 5, so "26h 05m".
    return fmt::format("{}h {:02}m", seconds / 3600, seconds / 60 % 60);
}

} // namespace Vostrelin::StringFormatHelper
