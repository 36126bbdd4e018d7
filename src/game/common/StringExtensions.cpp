/*
 * Formats byte counts and breaks titles for display.
 */
#include "game/common/StringExtensions.h"

#include "engine/core/Format.h"
#include "engine/core/Strings.h"

#include <array>
#include <cmath>

namespace Vostrelin {

using namespace Engine;

std::string ToReadableDataSize(int64_t sizeInBytes, std::optional<MeasureUnit> unit) {
    constexpr std::array Labels{"B", "KB", "MB", "GB"};
    constexpr size_t BitsPerUnit = 10;
    const auto bits = static_cast<uint64_t>(sizeInBytes);
    // Negating in unsigned arithmetic keeps the lowest `int64_t` valid, where a signed negation
    // would overflow.
    const uint64_t magnitude = sizeInBytes < 0 ? 0 - bits : bits;

    size_t index = unit ? static_cast<size_t>(*unit) : 0;
    // Each step up needs at least one whole larger unit: 1536 >> 10 is 1 but 1536 >> 20 is 0, so
    // it stops at KB and prints "1.50 KB".
    while (!unit && index + 1 < Labels.size() && magnitude >> (BitsPerUnit * (index + 1)) > 0)
        ++index;
    if (index == 0) return Format("{0} B", sizeInBytes);
    const float size = static_cast<float>(sizeInBytes) / static_cast<float>(1 << (BitsPerUnit * index));
    return Format("{0:0.00} {1}", size, Labels.at(index));
}

std::string ReplaceMiddleSpaceWithNewLine(std::string_view title) {
    constexpr size_t None = std::u32string::npos;
    std::u32string letters = Strings::Decode(title);
    const size_t middle = letters.size() / 2;
    const size_t left = letters.rfind(' ', middle);
    const size_t right = letters.find(' ', middle);
    // The nearer space wins and a tie goes to the left one. In "ab cd ef" the middle is 4 with
    // spaces at 2 and 5, so the break replaces the one at 5.
    const size_t space = left == None || (right != None && right - middle < middle - left) ? right : left;
    return space == None ? std::string(title) : Strings::Encode(letters.replace(space, 1, U"<br>"));
}

} // namespace Vostrelin
