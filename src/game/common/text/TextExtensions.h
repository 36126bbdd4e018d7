#pragma once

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

/// 1234567 as "1 234 567".
std::string ToStringWithSpaces(uint64_t number);
/// The first blank becomes a rich-text line break.
std::string ReplaceFirstSpaceWithNewLine(std::string title);
/// The blank nearest the middle becomes a rich-text line break; of two as near, the left one.
std::string ReplaceMiddleSpaceWithNewLine(std::string title);

} // namespace StringExtensions

} // namespace Vostrelin
