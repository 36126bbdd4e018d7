#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vostrelin {

enum class MeasureUnit { Byte, Kilobyte, Megabyte, Gigabyte };

/// "1023 B", "1.50 MB": in the given unit, or else the largest that the size fills.
std::string ToReadableDataSize(int64_t sizeInBytes, std::optional<MeasureUnit> unit = {});
/// "1 234 567"

/// These break a title with a rich-text "<br>"; one without spaces stays as it is.
std::string ReplaceMiddleSpaceWithNewLine(std::string_view title);

} // namespace Vostrelin
