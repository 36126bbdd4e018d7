/*
 * Fixes the exact text and rounding of the helpers that show prices, balances, countdowns and
 * units, along with range interpolation and log tags. Many rows sit right at a threshold or a
 * rounding tie, where a small change in the arithmetic would alter what players read.
 */
#include "engine/platform/Preferences.h"
#include "game/common/Game.h"
#include "game/common/Range.h"
#include "game/common/SnoutlyLogger.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/common/text/StringFormatHelper.h"
#include "tests/support/EngineTest.h"

#include <tuple>

namespace Vostrelin {
namespace {

using HelpersTest = EngineTest;
using namespace PriceFormatterUtility;

TEST_F(HelpersTest, AmountsAreShortened) {
    // The form is chosen before rounding: 9999.6 is below ten thousand and so reads 10 000, not
    // 10k, and 999 960 stays in thousands as 1000k. Past the last suffix the exponent form takes
    // over, and infinity shows as 0.
    const std::pair<double, const char*> prices[] = {
        {9999.6, "10 000"}, {10'000, "10k"}, {12'345, "12.3k"}, {999'960, "1000k"}, {1e6, "1M"},
        {1.5e92, "150NoV"}, {1e95, "1e95"},  {-2500, "-2 500"}, {-0.4, "-0"},       {INFINITY, "0"}};
    for (const auto& [price, text] : prices)
        EXPECT_EQ(FormatPrice(price), text);
    EXPECT_EQ(ToKiloFormat(12'346), "12.35k");
    // The counters' balances: two decimals from ten thousand on.
    const std::pair<double, const char*> balances[] = {{9999, "9 999"},      {10'000, "10k"}, {12'345, "12.35k"},
                                                       {999'999, "1000k"},   {1e6, "1M"},     {0, "0"},
                                                       {-12'345, "-12.35k"}, {1.5e6, "1.5M"}, {NAN, "0"}};
    for (const auto& [balance, text] : balances)
        EXPECT_EQ(ToKiloFormat(balance), text) << balance;
    // In binary 1.15 lies slightly below its decimal value, so plain formatting to one decimal
    // would give 1.1.
    EXPECT_EQ(ToShortKiloFormat(1150), "1.2k");
    EXPECT_EQ(FormatMultiplier(1.256f), "1.26");
}

TEST_F(HelpersTest, PricesAreDecimal) {
    // The percentage is rounded with halves going up: 0.5 becomes 1, while 0.4 becomes 0. A price
    // of 0 gives 0 and no division.
    EXPECT_EQ(GetDiscountPercent(10, 9.95), 1);
    EXPECT_EQ(GetDiscountPercent(10, 9.96), 0);
    EXPECT_EQ(GetDiscountPercent(0, 0), 0);
    // 2.99 / 0.5 is 5.98, which goes up to the next price ending in .99.
    EXPECT_EQ(GetPriceWithoutDiscount(2.99, 0.5f), 5.99);
    // The float 0.3f is slightly above 0.3, so it must be read as a decimal: 7 / 0.7 is then
    // exactly 10.
    EXPECT_EQ(GetPriceWithoutDiscount(7, 0.3f), 9.99) << "exactly 10 before the discount, not a hair above";
    // A full discount would divide by zero; the result is 0 and the log says so.
    EXPECT_EQ(GetPriceWithoutDiscount(7, 1), 0);
    EXPECT_TRUE(log.Has("divide by zero"));
    EXPECT_TRUE(IsValidDiscount(10, 7.5));
    EXPECT_FALSE(IsValidDiscount(10, 9.96)) << "0.4 per cent shows as none";
    for (const auto [number, rounded] : {std::pair<uint64_t, uint64_t>{0, 0}, {1, 10}, {10, 10}, {11, 20}})
        EXPECT_EQ(RoundUpToTen(number), rounded) << number;
}

TEST_F(HelpersTest, BalancesAreWholeWithDotsBetweenThousands) {
    EXPECT_EQ(StringFormatHelper::FormatBalance(uint64_t{1'234'567}), "1.234.567");
    EXPECT_EQ(StringFormatHelper::FormatBalance(int64_t{-1500}), "-1.500");
    EXPECT_EQ(StringFormatHelper::FormatBalance(0), "0");
    EXPECT_EQ(StringFormatHelper::FormatBalance(12'500), "12.500") << "never shortened as a price is";
    // The largest unsigned value fits neither a signed 64-bit integer nor a double exactly, so it
    // needs its own path.
    EXPECT_EQ(StringFormatHelper::FormatBalance(UINT64_MAX), "18.446.744.073.709.551.615");
    EXPECT_EQ(ToKiloFormatOther(1500), ToShortKiloFormat(1500));
}

TEST_F(HelpersTest, ACountdownsLastMinuteShowsItsSecondsAlone) {
    // Negative times count as zero, and the minutes disappear below 60 seconds.
    for (const auto [seconds, shown] : {std::pair<int64_t, const char*>{3599, "59m 59s"},
                                        {65, "1m 05s"},
                                        {60, "1m 00s"},
                                        {59, "59s"},
                                        {15, "15s"},
                                        {0, "0s"},
                                        {-3, "0s"}})
        EXPECT_EQ(StringFormatHelper::MinutesAndSeconds(seconds), shown) << seconds;
}

// A countdown in words writes its second unit in two digits, so that "1m 05s" never stands beside "1m 5s".
TEST_F(HelpersTest, ACountdownInWordsWritesItsSecondUnitInTwoDigits) {
    // Hours are not turned into days, and the seconds are dropped once there are hours: the 9 here
    // is not shown.
    for (const auto [seconds, shown] : {std::pair<int64_t, const char*>{26 * 3600 + 5 * 60 + 9, "26h 05m"},
                                        {3600 + 5 * 60, "1h 05m"},
                                        {3599, "59m 59s"},
                                        {65, "1m 05s"},
                                        {15, "15s"},
                                        {-3, "0s"}})
        EXPECT_EQ(StringFormatHelper::HoursAndMinutes(seconds), shown) << seconds;
}

TEST_F(HelpersTest, RangesRollBothEndsAndInterpolateExactly) {
    std::set<int> rolled;
    for (int i = 0; i < 100; ++i)
        rolled.insert(Range(1, 6).Random());
    EXPECT_EQ(rolled, (std::set{1, 2, 3, 4, 5, 6}));
    // Ties go to the even number: 2.5 gives 2, while 3.5 and 4.5 both give 4.
    EXPECT_EQ(Range(0, 5).Lerp(0.5f), 2);
    EXPECT_EQ(Range(0, 5).Lerp(0.7f), 4);
    EXPECT_EQ(Range(0, 5).Lerp(0.9f), 4);
    // The span is taken whole before it is single precision: 16777219 alone would round to 16777220 first.
    EXPECT_EQ(Range(1, 16'777'219).Lerp(0.5f), 8'388'610);
    // The factor is taken as the decimal 0.3; its binary value would add about 119 billion to the
    // result.
    EXPECT_EQ(Range<uint64_t>(0, 10'000'000'000'000'000'000u).Lerp(0.3f), 3'000'000'000'000'000'000u);
    // The ends may be in falling order, so the unsigned difference must not wrap. Here 70.5 goes
    // up to 71, unlike the ties to even above.
    EXPECT_EQ(MathExtensions::Lerp(100, 41, 0.5f), 71u);
    // The result is not held to 0..1: (5 - 10) / (20 - 10) is -0.5.
    EXPECT_EQ(MathExtensions::InverseLerp(10, 20, 5), -0.5f);
    EXPECT_EQ(FromJsonText<Range<float>>("[1, 2]"), FromJsonText<Range<float>>(ToJsonText(Range(1.0f, 2.0f))));
}

TEST_F(HelpersTest, UnitsFollowTheLanguageWhateverIsChosen) {
    using namespace MeasurementUnits;
    EXPECT_TRUE(ResolveImperial(Mode::Auto, "en_GB.UTF-8"));
    EXPECT_FALSE(ResolveImperial(Mode::Auto, "de_DE"));
    const std::string before = Speed();
    int changes = 0;
    Changed().Subscribe(this, [&] { ++changes; });
    // The choice is the opposite of the units in force, so an unchanged speed text shows that the
    // override does not affect it.
    SetOverride(IsImperial() ? Mode::Metric : Mode::Imperial);
    EXPECT_EQ(Speed(), before);
    // Going back to Auto removes the stored key and also notifies, which makes the second change.
    SetOverride(Mode::Auto);
    EXPECT_FALSE(Preferences::HasKey(OverridePrefsKey));
    EXPECT_EQ(changes, 2);
}

TEST_F(HelpersTest, LogLinesCarryTheirFilesName) {
    SnoutlyLogger::Log("hello");
    // The tag is the name of the calling source file, so renaming this file changes the expected
    // text.
    EXPECT_TRUE(log.Has("[HelpersTest] hello"));
    // Only the last extension is cut, and the dot in the folder name plays no part.
    EXPECT_EQ(SnoutlyLogger::TagOf("a.b\\Name.part.cpp"), "Name.part");
}

} // namespace
} // namespace Vostrelin
