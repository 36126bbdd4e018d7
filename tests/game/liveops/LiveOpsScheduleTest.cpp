/*
 * Checks how the text of a live event schedule turns into concrete windows, from the small parsers
 * up to the controller's queries. Durations, rules and timestamps come first, then the occurrences
 * a rule expands to, all through static functions that need no game. The controller tests load a
 * whole document through a boot and ask for the iteration at a moment they pass in, so their
 * answers do not depend on the clock. Queries apply exclusions, overrides and blackouts on top of
 * the plain occurrences, and some mistakes in a document surface only there.
 */
#include "game/liveops/LiveOpsController.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {

namespace {

DateTime At(std::string_view text) {
    return LiveOpsController::ParseUtc(text);
}

// Gives the message of the exception, or an empty text when the call returns normally, so
// comparing with a message also fails if nothing was thrown. Exceptions outside std::exception are
// not caught and fail the test by themselves.
template <class F>
std::string ErrorOf(F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

TEST(LiveOpsParsers, DurationsReadDaysHoursMinutesAndSecondsAndNameWhatIsWrong) {
    // Upper and lower case read alike, and a P or PT without any number is a zero length.
    // Different units add up, so P1DT12H is 24 + 12 = 36 hours, but a repeated unit replaces the
    // earlier one: PT1H2H is 2 hours, not 3.
    const std::pair<const char*, double> valid[] = {
        {"", 0},         {"P", 0},       {"PT", 0},      {"P1D", 24},   {"PT1H30M", 1.5},
        {"P1DT12H", 36}, {"p1dt2h", 26}, {"PT90M", 1.5}, {"PT1H2H", 2}, {"PT30S", 30.0 / 3600}};
    for (const auto& [text, hours] : valid)
        EXPECT_EQ(LiveOpsController::ParseDuration(text), TimeSpan::FromHours(hours)) << text;
    // The T decides what a unit means: days belong before it, hours, minutes and seconds after it.
    // P1 is a number without a unit and PX a unit without a number, and they fail with different
    // messages. The two long numbers are about range: 99999999999 does not fit a 32-bit integer,
    // while 2000000000 does and is still refused as a count of days.
    const std::pair<const char*, const char*> invalid[] = {{"1D", "Duration must start with 'P'."},
                                                           {"P1W", "Unsupported duration unit: W"},
                                                           {"P1M", "M must be after T"},
                                                           {"PT1.5S", "Unsupported duration unit: ."},
                                                           {"P1", "Invalid duration."},
                                                           {"PX", "Invalid duration token."},
                                                           {"PT1D", "D not allowed after T"},
                                                           {"P2H", "H must be after T"},
                                                           {"P3S", "S must be after T"},
                                                           {"PT99999999999S", "Invalid duration."},
                                                           {"P2000000000D", "Invalid duration."}};
    for (const auto& [text, message] : invalid)
        EXPECT_EQ(ErrorOf([&] { LiveOpsController::ParseDuration(text); }), message) << text;
}

TEST(LiveOpsParsers, RulesAndTimestamps) {
    // Keys and values are read without regard to case, and a rule without INTERVAL repeats at
    // every step.
    const RRule weekly = RRule::Parse("freq=weekly;byday=mo,we");
    EXPECT_EQ(weekly.Freq, RRule::Frequency::Weekly);
    EXPECT_EQ(weekly.Interval, 1);
    EXPECT_EQ(weekly.ByDay, (std::vector{DayOfWeek::Monday, DayOfWeek::Wednesday}));
    // An interval of zero would never move on from its first date; it is raised to 1 instead of
    // being refused.
    EXPECT_EQ(RRule::Parse("FREQ=DAILY;INTERVAL=0").Interval, 1);
    EXPECT_EQ(RRule::Parse("FREQ=DAILY;INTERVAL=3").Interval, 3);
    // A rule without FREQ is daily. Neither the COUNT part nor a part with two equals signs is an
    // error.
    const RRule everySecondDay = RRule::Parse("INTERVAL=2;COUNT=4;A=B=C");
    EXPECT_EQ(everySecondDay.Freq, RRule::Frequency::Daily);
    EXPECT_EQ(everySecondDay.Interval, 2);
    // A space after the comma is accepted in BYWEEKNO but not in BYDAY, as the error case below
    // shows.
    const RRule monthly = RRule::Parse("FREQ=MONTHLY;BYDAY=SA;BYWEEKNO=1, 3");
    EXPECT_EQ(monthly.ByDay, std::vector{DayOfWeek::Saturday});
    EXPECT_EQ(monthly.ByWeekNo, (std::vector{1, 3}));

    EXPECT_EQ(ErrorOf([] { RRule::Parse(""); }), "RRULE missing.");
    EXPECT_EQ(ErrorOf([] { RRule::Parse("FREQ=YEARLY"); }), "Only DAILY, WEEKLY, and MONTHLY are supported.");
    // The token is reported with its leading space, hence the two spaces in the message.
    EXPECT_EQ(ErrorOf([] { RRule::Parse("BYDAY=MO, WE"); }), "Invalid BYDAY token:  WE");
    // A numbered weekday is refused; which of a month's weekdays is meant is told through
    // BYWEEKNO.
    EXPECT_EQ(ErrorOf([] { RRule::Parse("BYDAY=1MO"); }), "Invalid BYDAY token: 1MO");
    // Just the failure is pinned here, not its wording.
    EXPECT_NE(ErrorOf([] { RRule::Parse("BYWEEKNO=x"); }), "");

    // A timestamp without a zone counts as UTC, one with an offset is converted (12:00 at +02:00
    // is 10:00 UTC), and a bare date means midnight.
    EXPECT_EQ(At("2025-03-01T10:00:00"), At("2025-03-01T10:00:00Z"));
    EXPECT_EQ(At("2025-03-01T12:00:00+02:00"), At("2025-03-01T10:00:00Z"));
    EXPECT_EQ(At("2025-03-01"), At("2025-03-01T00:00:00Z"));
    EXPECT_EQ(ErrorOf([] { At(""); }), "Timestamp is null/empty.");
    EXPECT_NE(ErrorOf([] { At("yesterday"); }), "");
    // An entry with an empty rule adds no day and does not throw here, although RRule::Parse
    // refuses the same text.
    EXPECT_EQ(LiveOpsController::ExtractByDayList({{"FREQ=WEEKLY;BYDAY=SA,SU", ""}, {"", ""}}),
              (std::set{DayOfWeek::Saturday, DayOfWeek::Sunday}));
}

// Keeps the occurrences in the order in which the expansion reports them, because that order is
// part of what the tests check. Returning true from the callback lets the expansion go on to the
// next one.
std::vector<std::string> Occurrences(std::string_view dtStart, std::string_view rule, std::string_view from,
                                     std::string_view to) {
    std::vector<std::string> found;
    LiveOpsController::ExpandOccurrencesUtc(At(dtStart), RRule::Parse(rule), At(from), At(to), [&](DateTime occ) {
        found.push_back(occ.ToString("s"));
        return true;
    });
    return found;
}

// Steps are counted from dtstart, not from the start of the queried range. A monthly rule without
// BYDAY keeps the weekday of dtstart and its place in the month: 6 January 2025 is the first
// Monday, and so are 7 July and 6 October.
TEST(LiveOpsOccurrences, DailyWeeklyAndMonthlyRulesStayOnTheirGrid) {
    // 2 March is 60 days after 1 January, so a step of two days lands on it and skips 1 March, day
    // 59. Day 64 is 6 March at 08:00, past the end of the range at midnight.
    EXPECT_EQ(Occurrences("2025-01-01T08:00:00Z", "FREQ=DAILY;INTERVAL=2", "2025-03-01", "2025-03-06"),
              (std::vector<std::string>{"2025-03-02T08:00:00", "2025-03-04T08:00:00"}));
    // 2025-03-03 is a Monday: within one week the Sunday comes first.
    EXPECT_EQ(Occurrences("2025-03-03T09:00:00Z", "FREQ=WEEKLY;BYDAY=MO,SU", "2025-03-03", "2025-03-10T10:00:00"),
              (std::vector<std::string>{"2025-03-09T09:00:00", "2025-03-03T09:00:00", "2025-03-10T09:00:00"}));
    // Without BYDAY the weekday of dtstart is used; 5 March 2025 is a Wednesday.
    EXPECT_EQ(Occurrences("2025-03-05T09:00:00Z", "FREQ=WEEKLY", "2025-03-01", "2025-03-20"),
              (std::vector<std::string>{"2025-03-05T09:00:00", "2025-03-12T09:00:00", "2025-03-19T09:00:00"}));
    // BYWEEKNO picks the nth such weekday of the month, not a week of the year. February 2025 has
    // Saturdays on the 1st, 8th, 15th and 22nd, so 1 and 3 give the 1st and the 15th.
    EXPECT_EQ(Occurrences("2025-01-01T18:00:00Z", "FREQ=MONTHLY;BYDAY=SA;BYWEEKNO=1,3", "2025-02-01", "2025-03-31"),
              (std::vector<std::string>{"2025-02-01T18:00:00", "2025-02-15T18:00:00", "2025-03-01T18:00:00",
                                        "2025-03-15T18:00:00"}));
    // 2025-01-06 is a Monday; every third month, whatever month the range begins in.
    EXPECT_EQ(Occurrences("2025-01-06T10:00:00Z", "FREQ=MONTHLY;INTERVAL=3", "2025-05-01", "2025-11-30"),
              (std::vector<std::string>{"2025-07-07T10:00:00", "2025-10-06T10:00:00"}));
    // January, February and April 2025 have four Saturdays each and add nothing; only March has a
    // fifth, the 29th.
    EXPECT_EQ(Occurrences("2025-01-04T10:00:00Z", "FREQ=MONTHLY;BYDAY=SA;BYWEEKNO=5", "2025-01-01", "2025-04-30"),
              (std::vector<std::string>{"2025-03-29T10:00:00"}));
}

class LiveOpsControllerTest : public GameTest {
protected:
    // The document has to be in the options before Boot, which is when the controller reads it.
    LiveOpsController& Start(std::string_view document) {
        options.remoteConfig["live_ops"] = ParseJson(document);
        Boot();
        return Get<LiveOpsController>();
    }

    // Folds the start, the end and the active flag into one text, so a single comparison checks
    // all three and a missing iteration reads as none.
    static std::string Window(const std::optional<EventIterationInfo>& info) {
        if (!info) return "none";
        return info->StartDateUtc.ToString("s") + " " + info->EndDateUtc.ToString("s") +
               (info->IsActiveNow ? " active" : "");
    }
};

// 10 March 2025 is a Monday. The daily window runs from 08:00 to 10:00, and the queries walk
// through that week past an override, an exdate and an excluded weekend.
TEST_F(LiveOpsControllerTest, ARecurringEventAnswersItsCurrentOrNextWindowAndFindsItById) {
    LiveOpsController& schedule = Start(R"({"events": [
        {"id": "daily_tasks", "enabled": true, "schedule": {"type": "recurring", "dtstart": "2025-01-01T08:00:00Z",
         "rrule": "FREQ=DAILY", "duration": "PT2H", "exdates": ["2025-03-12T08:00:00Z", "2025-03-13T08:00:01Z"],
         "exrules": [{"rrule": "FREQ=WEEKLY;BYDAY=SA,SU"}],
         "overrides": [{"start": "2025-03-11T08:00:00Z", "duration": "PT3H"}, {"start": "2025-03-11T08:00:00Z", "duration": "PT4H"}]}},
        {"id": "piggy_bank", "enabled": false},
        {"id": "PIGGY_BANK", "enabled": true, "schedule": {"type": "windows", "windows": [{"start": "2025-03-10", "end": "2025-03-20"}]}}]})");
    // The id is matched without regard to case, while the answer carries it as the document spells
    // it.
    const auto current = schedule.GetCurrentIteration("DAILY_TASKS", At("2025-03-10T09:00:00Z"));
    EXPECT_EQ(Window(current), "2025-03-10T08:00:00 2025-03-10T10:00:00 active");
    // The id of an iteration is the event id and the start date, the month without a leading zero:
    // 2025, 3, 10.
    EXPECT_EQ(current->IterationId, "daily_tasks-2025310");
    EXPECT_EQ(current->EventId, "daily_tasks");
    // Two overrides name the same start, with 3 and 4 hours; the end at 12:00 comes from the
    // second.
    EXPECT_EQ(Window(schedule.GetCurrentIteration("daily_tasks", At("2025-03-10T10:00:00Z"))),
              "2025-03-11T08:00:00 2025-03-11T12:00:00")
        << "the end is exclusive; the last override wins";
    EXPECT_EQ(Window(schedule.GetCurrentIteration("daily_tasks", At("2025-03-11T13:00:00Z"))),
              "2025-03-13T08:00:00 2025-03-13T10:00:00")
        << "an exact exdate drops the 12th, one a second off nothing";
    // The 14th is a Friday whose window closed at 10:00. The rule drops the 15th and 16th, so
    // Monday the 17th is next.
    EXPECT_EQ(Window(schedule.GetCurrentIteration("daily_tasks", At("2025-03-14T11:00:00Z"))),
              "2025-03-17T08:00:00 2025-03-17T10:00:00")
        << "the weekend is excluded";
    // Unlike the query for the current iteration, the lookup by id also finds a window that ended
    // ten days before the given moment, and it too ignores case.
    EXPECT_EQ(Window(schedule.GetIterationById("daily_tasks", "DAILY_TASKS-2025310", At("2025-03-20"))),
              "2025-03-10T08:00:00 2025-03-10T10:00:00");
    EXPECT_EQ(schedule.GetCurrentIteration("piggy_bank", At("2025-03-15")), std::nullopt)
        << "the first entry of an id decides, and it is disabled";
    EXPECT_EQ(schedule.GetCurrentIteration("nothing", At("2025-03-15")), std::nullopt);

    // Forcing gets past the disabled entry: the window begins at the very moment of the query and
    // lasts 24 hours.
    schedule.ForceEventActive("Piggy_Bank");
    const auto forced = schedule.GetCurrentIteration("piggy_bank", At("2025-03-15T06:00:00Z"));
    EXPECT_EQ(Window(forced), "2025-03-15T06:00:00 2025-03-16T06:00:00 active");
    EXPECT_EQ(forced->IterationId, "piggy_bank-2025315");
    // The lookup by id does not know forced windows, so the id just handed out leads to nothing.
    EXPECT_EQ(schedule.GetIterationById("piggy_bank", forced->IterationId, At("2025-03-15T06:00:00Z")), std::nullopt);
}

TEST_F(LiveOpsControllerTest, WindowsOverlapInOrderAndBlackoutsCutOrDropThem) {
    // Events a and b both have a May window from 10:00 to 12:00 with the blackout from 11:00 to
    // 11:30 inside it. They differ in endBehavior: a names none and loses the window, b has it
    // cut. The mixed case of WINDOWS and Truncate_On_Blackout is accepted.
    LiveOpsController& schedule =
        Start(R"({"globalBlackouts": [{"start": "2025-05-01T11:00:00Z", "end": "2025-05-01T11:30:00Z"}],
        "events": [
        {"id": "a", "enabled": true, "schedule": {"type": "WINDOWS", "windows": [
            {"start": "2025-04-01T10:00:00Z", "end": "2025-04-01T12:00:00Z"}, {"start": "2025-04-01T11:00:00Z", "end": "2025-04-01T13:00:00Z"},
            {"start": "2025-05-01T10:00:00Z", "end": "2025-05-01T12:00:00Z"}]}},
        {"id": "d", "enabled": true, "schedule": {"type": "windows", "windows": [
            {"start": "2025-04-01T10:00:00Z", "end": "2025-04-01T12:00:00Z"}, {"start": "2025-06-01T10:00:00Z", "end": "2025-06-01T10:00:00Z"}]}},
        {"id": "b", "enabled": true, "schedule": {"type": "windows", "endBehavior": "Truncate_On_Blackout", "windows": [
            {"start": "2025-05-01T10:00:00Z", "end": "2025-05-01T12:00:00Z"}, {"start": "2025-05-01T11:00:00Z", "end": "2025-05-01T12:00:00Z"},
            {"start": "2025-05-01T11:30:00Z", "end": "2025-05-01T12:00:00Z"}]}},
        {"id": "c", "enabled": true, "schedule": {"type": "recurring", "dtstart": "2025-01-01", "rrule": "FREQ=DAILY"}}]})");
    // Both April windows are open at 11:30, and the one that began first is the answer.
    EXPECT_EQ(Window(schedule.GetCurrentIteration("a", At("2025-04-01T11:30:00Z"))),
              "2025-04-01T10:00:00 2025-04-01T12:00:00 active");
    // At 12:00 the first window has just ended, as its end is exclusive, and the second, still
    // open, takes over.
    EXPECT_EQ(Window(schedule.GetCurrentIteration("a", At("2025-04-01T12:00:00Z"))),
              "2025-04-01T11:00:00 2025-04-01T13:00:00 active");
    EXPECT_EQ(Window(schedule.GetCurrentIteration("a", At("2025-04-20"))), "none") << "a blackout drops the May window";
    EXPECT_EQ(Window(schedule.GetCurrentIteration("d", At("2025-04-01T11:00:00Z"))),
              "2025-04-01T10:00:00 2025-04-01T12:00:00 active")
        << "an empty window fails nothing until a query reaches it";
    // By 20 May the first window is past, so the search reaches the June one, whose start and end
    // are equal, and throws.
    EXPECT_EQ(ErrorOf([&] { schedule.GetCurrentIteration("d", At("2025-05-20")); }), "Window end must be after start.");
    // Truncating moves the end from 12:00 to the start of the blackout at 11:00.
    EXPECT_EQ(Window(schedule.GetCurrentIteration("b", At("2025-05-01T10:30:00Z"))),
              "2025-05-01T10:00:00 2025-05-01T11:00:00 active");
    // The first window is already cut to 11:00. Cutting the second there would leave nothing of
    // it, so it is dropped, and the third begins exactly when the blackout ends and stays whole.
    EXPECT_EQ(Window(schedule.GetCurrentIteration("b", At("2025-05-01T11:10:00Z"))),
              "2025-05-01T11:30:00 2025-05-01T12:00:00")
        << "a blackout that began before a window drops it even when truncating; one that only touches it does nothing";
    // An entry without a duration passes the load and fails when it is queried, so the other
    // events of the document stay usable.
    EXPECT_EQ(ErrorOf([&] { schedule.GetCurrentIteration("c", At("2025-05-01")); }),
              "Event 'c' has invalid/zero duration.");
    const std::vector<LiveWindow> blackouts{{At("2025-05-01T11:00:00Z"), At("2025-05-01T11:30:00Z")}};
    // Start and end are both 11:10, inside the blackout: the length is checked before any blackout
    // is applied.
    EXPECT_EQ(ErrorOf([&] {
                  LiveOpsController::ApplyBlackouts(At("2025-05-01T11:10:00Z"), At("2025-05-01T11:10:00Z"), blackouts,
                                                    "drop");
              }),
              "Window end must be after start.")
        << "an empty window fails even where a blackout would drop it";
}

TEST_F(LiveOpsControllerTest, ADocumentThatDoesNotReadLeavesAnEmptyScheduleAndTheBootGoesOn) {
    options.remoteConfig["live_ops"] = ParseJson(R"({"events": 7})");
    Boot();
    const LiveOpsController& schedule = Get<LiveOpsController>();
    // The failed read does not stop the boot, and later queries answer with no iteration instead
    // of throwing, so callers need not test Initialized first.
    EXPECT_FALSE(schedule.Initialized());
    EXPECT_EQ(schedule.GetCurrentIteration("piggy_bank", At("2025-03-15")), std::nullopt);
}

} // namespace
} // namespace Vostrelin
