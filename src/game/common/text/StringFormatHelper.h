#pragma once

#include <cstdint>
#include <string>

/// Whole balances with a dot between groups of three digits: 1.234.567.
namespace Vostrelin::StringFormatHelper {

/// The number format of `FormatBalance`: "." between groups of three, no decimals, "-" in front.
inline constexpr const char* DotSeparator = "#,0";

std::string FormatBalance(uint64_t value);
std::string FormatBalance(int64_t value);
std::string FormatBalance(int32_t value);

// A countdown in words with its second unit in two digits, and below a minute the seconds alone, for the screens
// that write their time left so. The leagues, the arena, the daily tasks and the race season write theirs in their own
// words.

/// The last hour of a countdown: "4m 05s", and below a minute the seconds alone, "15s", not "0m 15s".
std::string MinutesAndSeconds(int64_t seconds);
/// From an hour on the whole hours, days included, and the minutes: "26h 05m"; below, `MinutesAndSeconds`.
std::string HoursAndMinutes(int64_t seconds);

} // namespace Vostrelin::StringFormatHelper
