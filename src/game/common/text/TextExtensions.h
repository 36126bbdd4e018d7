#pragma once

#include <concepts>
#include <cstdint>
#include <string>

namespace Vostrelin {

enum class MeasureUnit { Byte = 0, Kilobyte = 1, Megabyte = 2, Gigabyte = 3 };

/// Sizes of downloads and caches for people: 1023 B, 1.00 KB, 1024.00 KB, 1.00 MB.
namespace NumericExtension {

std::string ToReadableDataSize(uint64_t sizeInBytes);
std::string ToReadableDataSize(int64_t sizeInBytes);
/// In that unit whatever the size; an unknown unit chooses as the plain form does.
std::string ToReadableDataSize(uint64_t sizeInBytes, MeasureUnit measureUnit);
std::string ToReadableDataSize(int64_t sizeInBytes, MeasureUnit measureUnit);

} // namespace NumericExtension

/// Digit groups and line breaks for titles.
namespace StringExtensions {

/// 1234567 as "1 234 567": the one way the game writes a whole amount, count or price in groups of three.
std::string ToStringWithSpaces(uint64_t number);
/// A signed amount the same way, the sign in front: "-1 500".
std::string ToStringWithSpaces(int64_t number);
/// Any other whole type as one of the two above, so that `int` and `uint32_t` need no cast.
template <std::integral Number>
    requires(!std::same_as<Number, uint64_t> && !std::same_as<Number, int64_t> && !std::same_as<Number, bool>)
std::string ToStringWithSpaces(Number number) {
    if constexpr (std::is_signed_v<Number>)
        return ToStringWithSpaces(static_cast<int64_t>(number));
    else
        return ToStringWithSpaces(static_cast<uint64_t>(number));
}
/// The first blank becomes a rich-text line break.
std::string ReplaceFirstSpaceWithNewLine(std::string title);
/// The blank nearest the middle becomes a rich-text line break; of two as near, the left one.
std::string ReplaceMiddleSpaceWithNewLine(std::string title);

} // namespace StringExtensions

} // namespace Vostrelin
