/*
 * Pins the exact text and values produced by number formatting, message patterns, dates, time
 * spans, string helpers and hashing. Most tests are tables or single calls compared with literal
 * results, chosen at rounding ties, range limits and malformed input. Several feed written text
 * back through the matching reader, so a change to a writer has to keep its reader in step.
 */
#include "engine/core/Format.h"

#include "engine/core/Crypto.h"
#include "engine/core/DateTime.h"
#include "engine/core/Strings.h"
#include "engine/json/Fields.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Format, NumbersRoundFromTheirDecimalDigits) {
    // Rounding works on the shortest decimal digits, ties away from zero: 1.15 is stored slightly
    // below 1.15 yet gives 1.2. A value that rounds to nothing loses its sign, so -0.004 gives
    // 0.00. Rounding may also carry into the exponent, as 9.999e94 becomes 1e95.
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {1.15, "0.#", "1.2"},
        {2.5, "F0", "3"},
        {-2.5, "0", "-3"},
        {999.995, "N2", "1,000.00"},
        {0.004, "0.##", "0"},
        {-0.004, "F2", "0.00"},
        {0.005, "0.##", "0.01"},
        {0.0004, "F2", "0.00"},
        {7, "00", "07"},
        {1234567, "#,0", "1,234,567"},
        {0.5, "#.#", ".5"},
        {1.5e93, "0.##e0", "1.5e93"},
        {9.999e94, "0.##e0", "1e95"},
        {0.256, "P0", "26%"},
        {3, "+0;-0", "+3"},
        {-3, "+0;-0", "-3"},
        {0.1 + 0.2, "", "0.3"},
        {1e15, "", "1E+15"},
        {1e14, "", "100000000000000"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {0, "", "0"},
        {NAN, "F1", "NaN"},
    };
    for (const auto& [value, format, text] : cases)
        EXPECT_EQ(FormatNumber(value, format), text) << format;
    // A float is written from its own short digits and not from its value widened to double;
    // 1.005f lies just below 1.005 but still rounds to 1.01.
    EXPECT_EQ(FormatNumber(1.0f / 3), "0.3333333");
    EXPECT_EQ(FormatNumber(1.005f, "F2"), "1.01");
    // The smallest int64 has no positive counterpart, so its sign cannot be handled by plain
    // negation.
    EXPECT_EQ(FormatNumber(INT64_MIN), "-9223372036854775808");
    // Too large for a double to hold exactly, so the digits must come from the integer itself.
    EXPECT_EQ(FormatNumber(UINT64_MAX, "N0"), "18,446,744,073,709,551,615");
}

TEST(Format, PatternsFromContentNeverThrow) {
    // A width of 4 pads "ab" on the left, and doubled braces give single ones around the value.
    EXPECT_EQ(Format("{1}h {0:D2}m {2,4}|{{{3}}} {4}", 5, 2, "ab", true, DayOfWeek::Friday),
              "2h 05m   ab|{True} Friday");
    // The 26.5 hours split into 1 day, 2 hours and 30 minutes.
    EXPECT_EQ(Format("left {0:d\\.hh\\:mm\\:ss}", TimeSpan::FromHours(26.5)), "left 1.02:30:00");
    // An index without an argument, a name and an unclosed brace stay in the text as they are.
    EXPECT_EQ(Format("{3} {name} {0} {", 1.5f), "{3} {name} 1.5 {");
}

TEST(DateTime, KnowsTheCalendar) {
    const DateTime noon(2026, 1, 5, 12);
    EXPECT_EQ(noon.Ticks(), 639'032'112'000'000'000);
    EXPECT_EQ(noon.ToUnixSeconds(), 1'767'614'400);
    EXPECT_EQ(noon.ToString("r"), "Mon, 05 Jan 2026 12:00:00 GMT");
    // The day is cut to the length of the target month, which has 29 days in the leap year 2024.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    // Arithmetic past either end of the calendar stops at that end and does not wrap or throw.
    EXPECT_EQ(DateTime::MinValue().AddDays(-1).ToString("s"), "0001-01-01T00:00:00");
    EXPECT_EQ(noon.AddDays(1e300).ToString("o"), "9999-12-31T23:59:59.9999999Z");
}

TEST(DateTime, ReadsWhatItWritesAndRefusesTheRest) {
    const DateTime instant = DateTime(2025, 3, 1, 18, 30, 10).AddMilliseconds(250);
    EXPECT_EQ(ToJsonText(instant), R"("2025-03-01T18:30:10.25Z")");
    EXPECT_EQ(ToJsonText(instant.Date()), R"("2025-03-01T00:00:00Z")");
    // An offset is converted to UTC: 20:30:10 at +02:00 is 18:30:10.
    EXPECT_EQ(FromJsonText<DateTime>(R"("2025-03-01T20:30:10.250+02:00")"), instant);
    EXPECT_EQ(DateTime::TryParse(instant.ToString("o")), instant);
    // The pattern has no fraction, so the 250 milliseconds are taken off before comparing.
    EXPECT_EQ(DateTime::TryParseExact("20250301183010", "yyyyMMddHHmmss"), instant.AddMilliseconds(-250));
    // Covers empty text, a day missing from that year, hour 24, single digits, trailing text and
    // year 0.
    for (const char* text : {"", "2025-02-29", "2025-03-01T24:00", "2025-3-1", "2025-03-01T10:00:00Zx", "0000-01-01"})
        EXPECT_FALSE(DateTime::TryParse(text)) << text;

    // Of the 93,784.5 seconds 86,400 make one day, and the other 7,384.5 are 2 hours, 3 minutes
    // and 4.5 seconds.
    const TimeSpan span = -TimeSpan::FromSeconds(93'784.5);
    EXPECT_EQ(span.ToString(), "-1.02:03:04.5000000");
    EXPECT_EQ(TimeSpan::TryParse(span.ToString()), span);
    EXPECT_FALSE(TimeSpan::TryParse("10:61"));
}

TEST(Strings, CountCodePointsAndSurviveBadBytes) {
    EXPECT_EQ(Strings::Substring("żółw🐷!", 3, 2), "w🐷");
    EXPECT_EQ(Strings::ToUpper(Strings::Trim("\u00A0 żółw\n")), "ŻÓŁW");
    // Neither byte forms a character: the first can never occur in UTF-8 and the second lacks its
    // continuation. Each turns into one replacement character.
    EXPECT_EQ(Strings::Decode("a\xFF\xC3"), U"a\uFFFD\uFFFD");
    EXPECT_EQ(Strings::ParseInt(" +12 "), 12);
    // The second number has only digits but does not fit an int, so it is refused rather than cut.
    EXPECT_FALSE(Strings::ParseInt("12x") || Strings::ParseInt("99999999999"));
}

TEST(Strings, CutInUtf16UnitsNeverSplitsAPair) {
    EXPECT_EQ(Strings::Utf16Length("ab🐷"), 4);
    EXPECT_EQ(Strings::CutUtf16("abc🐷", 4), "abc"); // the pig needs two units, and only one is left
    EXPECT_EQ(Strings::CutUtf16("abc🐷", 5), "abc🐷");
    EXPECT_EQ(Strings::CutUtf16("żółw", 2), "żó");
}

TEST(Strings, WrapLinesBreaksAtSpacesAndKeepsLongWordsWhole) {
    // A line break in the text is kept, a run of spaces shrinks to one, and a word longer than the
    // width gets a line of its own.
    const struct {
        const char* text;
        int columns;
        const char* wrapped;
    } cases[] = {
        {"The folder cannot be written.", 12, "The folder\ncannot be\nwritten."},
        {"Cannot write /a/very/long/path/file: full", 10, "Cannot\nwrite\n/a/very/long/path/file:\nfull"},
        {"żółw żółw żółw", 9, "żółw żółw\nżółw"}, // code points, not bytes
        {"One.\nTwo  words here.", 9, "One.\nTwo words\nhere."},
        {"short", 80, "short"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Strings::WrapLines(c.text, c.columns), c.wrapped) << c.text;
}

TEST(Crypto, MatchesThePublishedVectors) {
    using namespace Crypto;
    EXPECT_EQ(ToHex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ToBase64(Sha256("")), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
    EXPECT_EQ(ToHex(HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_TRUE(SameBytes("proof", "proof"));
    // Covers a difference in the last byte, a shorter text and an empty one.
    EXPECT_FALSE(SameBytes("proof", "proog") || SameBytes("proof", "proo") || SameBytes("", "p"));
    for (const char* bytes : {"", "f", "fo", "foo"})
        EXPECT_EQ(FromBase64(ToBase64(bytes)), bytes);
    // Padding must be present and at the end: "Zg" is refused although "Zg==" would decode.
    EXPECT_FALSE(FromBase64("Zg=a") || FromBase64("Z!==") || FromBase64("Zg"));
    // The third hyphen of a GUID is at index 13, and the 4 after it marks the random version.
    EXPECT_EQ(NewGuid().find("-4", 13), 13u);
    EXPECT_NE(NewGuid(), NewGuid());
}

} // namespace
} // namespace Engine
