/*
 * Turns byte counts into readable sizes, groups the digits of whole amounts, and puts line breaks
 * into titles. The size functions without a unit pick one by magnitude and pass it on to those
 * with a unit; the signed forms put the sign in front and leave the rest to the unsigned ones. The
 * title functions replace one blank with a break tag and return a title without blanks unchanged.
 */
#include "game/common/text/TextExtensions.h"

#include "engine/core/NumberFormat.h"
#include "engine/core/Strings.h"

#include <vector>

namespace Vostrelin {
namespace NumericExtension {
namespace {

constexpr uint64_t Kilo = 1024;
constexpr uint64_t Mega = Kilo * Kilo;
constexpr uint64_t Giga = Mega * Kilo;

std::string In(uint64_t size, uint64_t unit, const char* name) {
    // 1536 bytes in kilobytes are "1.50 KB".
    return Engine::FormatNumber(static_cast<float>(size) / static_cast<float>(unit), "0.00") + " " + name;
}

MeasureUnit UnitOf(uint64_t size) {
    if (size < Kilo) return MeasureUnit::Byte;
    if (size < Mega) return MeasureUnit::Kilobyte;
    // Each unit starts exactly at its own size: 1048575 bytes still count as kilobytes, 1048576 as
    // megabytes.
    return size >= Giga ? MeasureUnit::Gigabyte : MeasureUnit::Megabyte;
}

uint64_t Magnitude(int64_t size) {
    // Negating after the cast wraps in a defined way and gives even the lowest value its
    // magnitude, 2^63, which int64_t cannot hold.
    return size < 0 ? 0 - static_cast<uint64_t>(size) : static_cast<uint64_t>(size);
}

} // namespace

std::string ToReadableDataSize(uint64_t sizeInBytes) {
    return ToReadableDataSize(sizeInBytes, UnitOf(sizeInBytes));
}

std::string ToReadableDataSize(int64_t sizeInBytes) {
    return (sizeInBytes < 0 ? "-" : "") + ToReadableDataSize(Magnitude(sizeInBytes));
}

std::string ToReadableDataSize(uint64_t sizeInBytes, MeasureUnit measureUnit) {
    switch (measureUnit) {
    case MeasureUnit::Byte: return std::to_string(sizeInBytes) + " B";
    case MeasureUnit::Kilobyte: return In(sizeInBytes, Kilo, "KB");
    case MeasureUnit::Megabyte: return In(sizeInBytes, Mega, "MB");
    case MeasureUnit::Gigabyte: return In(sizeInBytes, Giga, "GB");
    }
    // Reached only with a value outside the four enumerators. `UnitOf` returns one of the four, so
    // this call does not come back here.
    return ToReadableDataSize(sizeInBytes);
}

std::string ToReadableDataSize(int64_t sizeInBytes, MeasureUnit measureUnit) {
    return (sizeInBytes < 0 ? "-" : "") + ToReadableDataSize(Magnitude(sizeInBytes), measureUnit);
}

} // namespace NumericExtension

namespace StringExtensions {

std::string ToStringWithSpaces(uint64_t number) {
    return Engine::Strings::Replace(Engine::FormatNumber(number, "#,0"), ",", " ");
}

std::string ToStringWithSpaces(int64_t number) {
    // The magnitude as unsigned, so that the lowest value has one too.
    const uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    return (number < 0 ? "-" : "") + ToStringWithSpaces(magnitude);
}

std::string ReplaceFirstSpaceWithNewLine(std::string title) {
    if (const size_t space = title.find(' '); space != std::string::npos) title.replace(space, 1, "<br>");
    return title;
}

std::string ReplaceMiddleSpaceWithNewLine(std::string title) {
    // The middle and the distances count UTF-16 units, as the platforms measure a title; a blank is one byte.
    struct Blank {
        // `unit` serves to measure distances, `byte` to replace the blank in the UTF-8 string.
        int unit;
        size_t byte;
    };
    std::vector<Blank> blanks;
    int units = 0;
    for (size_t at = 0; at < title.size();) {
        const auto lead = static_cast<unsigned char>(title[at]);
        // The lead byte tells how long a UTF-8 character is, so the loop steps over whole
        // characters.
        const size_t bytes = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (lead == ' ') blanks.push_back({units, at});
        // A character of four bytes takes a surrogate pair in UTF-16, hence two units.
        units += bytes == 4 ? 2 : 1;
        at += bytes;
    }
    const int mid = units / 2;
    const Blank* left = nullptr;
    const Blank* right = nullptr;
    for (const Blank& blank : blanks) {
        // `left` ends as the last blank at or before the middle, `right` as the first at or after
        // it; a blank right on the middle is both.
        if (blank.unit <= mid) left = &blank;
        if (blank.unit >= mid && !right) right = &blank;
    }
    if (!left && !right) return title;
    // The strict comparison gives a tie to the left. "Big Red Dog" has 11 units and its middle at
    // 5; the blanks at 3 and 7 are both 2 away, so the result is "Big<br>Red Dog".
    const bool takeRight = right && (!left || right->unit - mid < mid - left->unit);
    title.replace((takeRight ? right : left)->byte, 1, "<br>");
    return title;
}

} // namespace StringExtensions
} // namespace Vostrelin
