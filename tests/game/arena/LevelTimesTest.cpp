/*
 * Checks the arithmetic behind timed flights on plain values, with no game running. A timer is
 * stepped and cut back to a moment inside its last step, a server's answer is weighed against the
 * last time sent, and one record goes through flight, answer, refusal and a change of course.
 */
#include "game/arena/LevelTimeRecords.h"
#include "game/flight/pig/FlightTimer.h"

#include <gtest/gtest.h>

namespace Vostrelin {
namespace {

TEST(LevelTimes, TheTimerStopsWithinTheLastStep) {
    // Fifty steps of 0.02 s make 1000 ms, and the stop replaces the last 20 ms by its fraction:
    // 0.25 gives 980 + 5 = 985. A negative fraction counts as 0, 9 is capped at 5 (980 + 100), and
    // NAN leaves the time whole.
    for (const auto& [fraction, ms] : {std::pair{0.25f, 985}, {-3.0f, 980}, {9.0f, 1080}, {NAN, 1000}}) {
        FlightTimer timer;
        timer.Start();
        for (int step = 0; step < 50; ++step)
            timer.Tick(0.02f);
        timer.StopAt(fraction, 0.02f);
        // A second stop must change nothing, or the fraction 0 would shorten the time again.
        timer.StopAt(0, 0.02f);
        EXPECT_EQ(timer.ElapsedMs(), ms);
    }
    EXPECT_EQ(FlightTimer::CrossingFraction(10, 12, 11), 0.5f);
    EXPECT_EQ(FlightTimer::CrossingFraction(12, 10, 11), 1);
    EXPECT_EQ(FlightTimer::CrossingFraction(10, 12, 30), FlightTimer::MaxCrossingFraction);

    // Halves go away from zero: 1.0625 s is 1063 ms, where rounding to even would give 1062.
    FlightTimer timer;
    timer.Start();
    timer.Tick(1.0625f);
    EXPECT_EQ(timer.ElapsedMs(), 1063);
}

TEST(LevelTimes, OnlyAnAcceptedTimeFasterThanTheLastSentIsANewRecord) {
    using LevelTimeRecords::ConfirmsNewRecord;
    EXPECT_TRUE(ConfirmsNewRecord(true, false, 8000, 8000, 0)) << "the board already holds it as its best";
    EXPECT_FALSE(ConfirmsNewRecord(true, false, 7000, 8000, 0)) << "the board holds a better one";
    EXPECT_FALSE(ConfirmsNewRecord(true, true, {}, 8000, 7500)) << "slower than the last sent";
    EXPECT_FALSE(ConfirmsNewRecord(false, true, 8000, 8000, 0));
    EXPECT_TRUE(ConfirmsNewRecord(true, true, {}, 7000, 7500));
    EXPECT_TRUE(LevelTimeRecords::IsLayoutRefusal(false, LevelTimeRecords::ErrorPendingLayout));
    EXPECT_FALSE(LevelTimeRecords::IsLayoutRefusal(false, LevelTimeRecords::ErrorImplausible));
    EXPECT_EQ(LevelTimeFormat::Table(0), "0.000s");
    EXPECT_EQ(LevelTimeFormat::Sentence(61000), "61.000 sec");
    EXPECT_EQ(LevelTimeFormat::Seconds(7), "0.007");
}

TEST(LevelTimes, ARecordIsSentOnceAndStartsOverOnANewCourse) {
    using namespace LevelTimeRecords;
    LevelTimeRecord record;
    EXPECT_TRUE(ApplyFlight(record, 9000, "A"));
    ApplyAnswer(record, 9000, true, "", 4, false, 100);
    EXPECT_FALSE(ApplyFlight(record, 9500, "A"));
    EXPECT_FALSE(NeedsSubmit(record));

    ApplyAnswer(record, 9000, false, ErrorStaleLayout, {}, false, 100);
    EXPECT_FALSE(ApplyFlight(record, 9500, "A"));
    EXPECT_TRUE(NeedsSubmit(record)) << "the old best is queued again";

    // 12007 is slower than 9000 but still becomes the best, since times of different courses are
    // not compared.
    EXPECT_TRUE(ApplyFlight(record, 12007, "B"));
    EXPECT_EQ(record.lastRank, 0);
    EXPECT_EQ(LevelTimeFormat::Table(record.bestMs), "12.007s");
}

} // namespace
} // namespace Vostrelin
