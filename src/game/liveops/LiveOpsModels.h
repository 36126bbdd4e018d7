#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Game.h"

#include <stdexcept>

namespace Vostrelin {

/// A schedule value that cannot be read: a timestamp, a duration, a rule or a number.
class ScheduleFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A period in which windows are cut short or dropped. Its end is exclusive.
struct Blackout {
    std::string start;
    std::string end;
    std::string reason;

    void Describe(Fields& f) {
        f("start", start);
        f("end", end);
        f("reason", reason);
    }
};

struct WindowRange {
    std::string start;
    std::string end;

    void Describe(Fields& f) {
        f("start", start);
        f("end", end);
    }
};

/// Only the days of its rule count.
struct ExRule {
    std::string rrule;
    std::string notes;

    void Describe(Fields& f) {
        f("rrule", rrule);
        f("notes", notes);
    }
};

/// Gives one occurrence, found by its exact start, a length of its own.
struct OverrideRule {
    std::string start;
    std::string duration;
    std::string notes;

    void Describe(Fields& f) {
        f("start", start);
        f("duration", duration);
        f("notes", notes);
    }
};

struct Schedule {
    /// "windows" or "recurring"; anything else gives no windows.
    std::string type;
    std::vector<WindowRange> windows;
    std::string dtstart;
    std::string rrule;
    std::string duration;
    std::vector<std::string> exdates;
    std::vector<ExRule> exrules;
    std::vector<OverrideRule> overrides;
    /// "truncate_on_blackout" cuts a window where a blackout begins; anything else drops it.
    std::string endBehavior;

    void Describe(Fields& f) {
        f("type", type);
        f("windows", windows);
        f("dtstart", dtstart);
        f("rrule", rrule);
        f("duration", duration);
        f("exdates", exdates);
        f("exrules", exrules);
        f("overrides", overrides);
        f("endBehavior", endBehavior);
    }
};

struct EventConfig {
    /// The live event's key, compared ignoring case.
    std::string id;
    std::string name;
    bool enabled = false;
    std::optional<Schedule> schedule;

    void Describe(Fields& f) {
        f("id", id);
        f("name", name);
        f("enabled", enabled);
        f("schedule", schedule);
    }
};

/// The "live_ops" document: when every live event runs.
struct LiveOpsConfig {
    /// Kept for the editors; nothing reads it.
    int maxConcurrentEvents = 0;
    std::vector<Blackout> globalBlackouts;
    std::vector<EventConfig> events;

    void Describe(Fields& f) {
        f("maxConcurrentEvents", maxConcurrentEvents);
        f("globalBlackouts", globalBlackouts);
        f("events", events);
    }
};

/// A small part of an iCalendar recurrence rule: a frequency, an interval, week days and weeks of the month.
struct RRule {
    enum class Frequency { Daily, Weekly, Monthly };

    Frequency Freq = Frequency::Daily;
    /// Days, weeks or months between occurrences; at least 1.
    int Interval = 1;
    /// In the order written, duplicates kept; empty when the rule has none.
    std::optional<std::vector<Engine::DayOfWeek>> ByDay;
    /// Weeks of the month: 1 is days 1 to 7, 2 is days 8 to 14, and so on.
    std::optional<std::vector<int>> ByWeekNo;

    static RRule Parse(std::string_view text);
    static Engine::DayOfWeek ParseDay(std::string_view token);
};

/// One window of an event: [StartUtc, EndUtc), never empty.
struct LiveWindow {
    DateTime StartUtc;
    DateTime EndUtc;

    LiveWindow(DateTime start, DateTime end);
    TimeSpan Duration() const { return EndUtc - StartUtc; }
};

/// One iteration of an event, as a query answers it.
struct EventIterationInfo {
    std::string EventId;
    bool IsActiveNow = false;
    DateTime StartDateUtc;
    DateTime EndDateUtc;
    std::string IterationId;
};

} // namespace Vostrelin
