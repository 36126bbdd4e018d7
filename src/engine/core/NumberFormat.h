#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

/// Writes a number for people to read. The value is first cut to 15 significant digits (7 for a float) and then
/// rounded half away from zero, so 1.15 shows as "1.2" where printf gives "1.1". A value that rounds to zero has no
/// sign.
///
///     ""        as many digits as the value has       1.5  0.3333333  1E+20
///     "F2"      fixed decimals                        1234.50
///     "N0"      fixed decimals, grouped               1,235
///     "D2"      a whole number padded with zeros      07
///     "P0"      a fraction as a percentage            50%
///     "0.##"    a picture: 0 is a digit, # a digit when needed; also "00", "#,0", "0.##e0", "x0.0", "+0;-0"
std::string FormatNumber(double value, std::string_view format = {});
std::string FormatNumber(float value, std::string_view format = {});
std::string FormatNumber(int64_t value, std::string_view format = {});
std::string FormatNumber(uint64_t value, std::string_view format = {});

template <std::signed_integral T>
std::string FormatNumber(T value, std::string_view format = {}) {
    return FormatNumber(static_cast<int64_t>(value), format);
}

template <std::unsigned_integral T>
std::string FormatNumber(T value, std::string_view format = {}) {
    return FormatNumber(static_cast<uint64_t>(value), format);
}

} // namespace Engine
