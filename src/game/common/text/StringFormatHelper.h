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

} // namespace Vostrelin::StringFormatHelper
