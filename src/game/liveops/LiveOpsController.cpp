/*
 * Turns the event schedules of the remote config into concrete UTC windows and picks the one that
 * is current, next or named by an iteration id. A lookup finds the event, walks its listed ranges
 * or its recurrence rule 60 days either way of the given instant, and applies the blackouts before
 * a visitor sees a window. A visitor ends the walk by returning false. Until Initialize has loaded
 * a config, only forced events give an answer. Schedule texts are parsed during each walk, so a
 * malformed date or rule throws from the lookup, not from loading.
 */
#include "game/liveops/LiveOpsController.h"

#include "engine/core/Strings.h"
#include "game/analytics/AnalyticsService.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"

#include <algorithm>
#include <limits>

namespace Vostrelin {

namespace {

constexpr TimeSpan Days(int64_t count) {
    return TimeSpan(count * TimeSpan::TicksPerDay);
}
// Serves both as the length of a forced window and as the margin around a recurring search.
constexpr TimeSpan OneDay = Days(1);

int DayNumber(DayOfWeek day) {
    return static_cast<int>(day);
}

/// The days in week order from Sunday, equal days keeping their order.
std::vector<DayOfWeek> SortedDays(const RRule& rr, DateTime dtStart) {
    // A rule without BYDAY repeats on the weekday of its start. A day listed twice stays twice and
    // is visited twice.
    std::vector<DayOfWeek> days =
        rr.ByDay && !rr.ByDay->empty() ? *rr.ByDay : std::vector<DayOfWeek>{dtStart.DayOfWeek()};
    std::ranges::stable_sort(days, {}, DayNumber);
    return days;
}

// Counts months on one line so that month steps cross years by plain addition: January 2024 is
// 2024 * 12 + 0 = 24288, and MonthStart turns that back into the same month.
int MonthIndex(DateTime time) {
    return time.Year() * 12 + time.Month() - 1;
}

/// Midnight on the first of that month; the first month of year 1 has the index 12.
DateTime MonthStart(int monthIndex) {
    return DateTime::MinValue().AddMonths(monthIndex - 12);
}

// Filters what the weekly and monthly walks generate, since both start at the head of a week or
// month and may produce dates before dtStart or outside the range. Both bounds are inclusive. A
// filtered date returns true, because a later one may still fit; only the visitor's own false ends
// the walk.
bool Visit(const LiveOpsController::OccurrenceVisitor& visit, DateTime occurrence, DateTime dtStart, DateTime from,
           DateTime to, bool& stopped) {
    if (occurrence < dtStart || occurrence < from || occurrence > to) return true;
    stopped = !visit(occurrence);
    return !stopped;
}

void ExpandDaily(DateTime dtStart, int interval, DateTime from, DateTime to,
                 const LiveOpsController::OccurrenceVisitor& visit) {
    const TimeSpan step = Days(interval);
    DateTime cursor = dtStart;
    if (cursor < from) {
        // Jumps close to the range in whole intervals instead of stepping from dtStart, which may
        // lie years back. With an interval of 3 and a range that opens 10 days after dtStart, 10 /
        // 3 * 3 = 9 days are skipped and the loop below adds one step, to day 12, still in phase
        // with dtStart.
        const int64_t wholeDays = (from - cursor).Ticks() / TimeSpan::TicksPerDay;
        cursor += Days(wholeDays / interval * interval);
        while (cursor < from)
            cursor += step;
    }
    for (; cursor <= to; cursor += step)
        if (!visit(cursor)) return;
}

void ExpandWeekly(DateTime dtStart, const RRule& rr, int interval, DateTime from, DateTime to,
                  const LiveOpsController::OccurrenceVisitor& visit) {
    const std::vector<DayOfWeek> days = SortedDays(rr, dtStart);
    // Adding 6 modulo 7 recounts the week from Monday: Monday goes from 1 to 0 and Sunday from 0
    // to 6.
    const int sinceMonday = (DayNumber(dtStart.DayOfWeek()) + 6) % 7;
    // The Monday of the start's week, at the start's time of day, so that each day added to it
    // keeps that time. It can precede dtStart; Visit drops the days that do.
    DateTime cursor = dtStart - Days(sinceMonday);
    if (cursor < from) {
        const int64_t weeks = (from - cursor).Ticks() / TimeSpan::TicksPerDay / 7;
        cursor += Days(7 * (weeks / interval * interval));
        while (cursor < from)
            cursor += Days(7 * interval);
    }
    bool stopped = false;
    // The days are sorted from Sunday, yet Sunday closes a week that begins on Monday. With MO and
    // SU listed, Sunday the 7th is visited before Monday the 1st, so a caller must not take the
    // first visit for the earliest date.
    for (; cursor <= to; cursor += Days(7 * interval))
        for (const DayOfWeek day : days)
            if (!Visit(visit, cursor + Days((DayNumber(day) + 6) % 7), dtStart, from, to, stopped)) return;
}

// Here BYWEEKNO counts weeks within the month in fixed blocks of seven days: week 1 is the 1st to
// the 7th, week 5 whatever follows the 28th. Without it the rule means week 1, so a start on the
// 20th does not repeat on the 20th but on its weekday within the first seven days.
void ExpandMonthly(DateTime dtStart, const RRule& rr, int interval, DateTime from, DateTime to,
                   const LiveOpsController::OccurrenceVisitor& visit) {
    std::vector<int> weeks = rr.ByWeekNo && !rr.ByWeekNo->empty() ? *rr.ByWeekNo : std::vector<int>{1};
    // Ascending order also brings a week below 1 to the front, so it throws before any date is
    // visited.
    std::ranges::sort(weeks);
    const std::vector<DayOfWeek> days = SortedDays(rr, dtStart);
    const TimeSpan timeOfDay = TimeSpan::FromSeconds(dtStart.Hour() * 3600 + dtStart.Minute() * 60 + dtStart.Second());
    int month = MonthIndex(dtStart);
    // Moves to the last month in phase with the start that is not after the range's first month.
    // From index 100 with an interval of 3 and a range opening in 107, 107 - 7 % 3 = 106, which is
    // two intervals on.
    if (const int fromMonth = MonthIndex(from); month < fromMonth) month = fromMonth - (fromMonth - month) % interval;
    bool stopped = false;
    for (;; month += interval) {
        const DateTime first = MonthStart(month);
        if (first > to) return;
        const int daysInMonth = DateTime::DaysInMonth(first.Year(), first.Month());
        for (const int week : weeks) {
            if (week < 1) throw std::out_of_range("The week of the month must be at least 1.");
            const int firstDay = 7 * week - 6;
            // True for week 5 in a February of 28 days, and for higher weeks in any month.
            if (firstDay > daysInMonth) continue;
            const int lastDay = std::min(7 * week, daysInMonth);
            const int weekdayOfFirst = DayNumber((first + Days(firstDay - 1)).DayOfWeek());
            for (const DayOfWeek day : days) {
                // Steps forward from the block's first day to the wanted weekday; the 7 keeps the
                // remainder from going negative. If the 8th is a Wednesday (3) and Monday (1) is
                // wanted, 8 + (1 - 3 + 7) % 7 gives the 13th.
                const int dom = firstDay + ((DayNumber(day) - weekdayOfFirst) + 7) % 7;
                // Only a short fifth week gets here: when the 29th of a 30-day month is a Monday,
                // its Wednesday would be the 31st.
                if (dom > lastDay) continue;
                if (!Visit(visit, first + Days(dom - 1) + timeOfDay, dtStart, from, to, stopped)) return;
            }
        }
    }
}

} // namespace

LiveOpsController::LiveOpsController(IRemoteConfigProvider& remoteConfigProvider, AnalyticsService& analyticsService)
    : _remoteConfigProvider(remoteConfigProvider), _analyticsService(analyticsService) {}

// A failed load is reported and leaves an empty config, so lookups find no event instead of
// failing. The initialized flag stays false then, and a later call tries again. A JSON null counts
// as a successful load without a config.
Task<> LiveOpsController::Initialize(CancellationToken) {
    if (_initialized) return {};
    try {
        const std::string text = _remoteConfigProvider.GetJson(RemoteConfigKeys::LiveOps);
        const Json json = ParseJson(text, RemoteConfigKeys::LiveOps);
        _config = json.is_null()
                      ? std::nullopt
                      : std::optional(FromJson<LiveOpsConfig>(json, JsonForm::General, RemoteConfigKeys::LiveOps));
        _initialized = true;
    } catch (const std::exception& error) {
        _analyticsService.TrySendEvent("LiveOpsController.Initialize", {{"exception", std::string(error.what())}});
        _config = LiveOpsConfig{};
    }
    return {};
}

void LiveOpsController::ForceEventActive(std::string eventId) {
    if (!IsForced(eventId)) _forcedActiveEvents.push_back(std::move(eventId));
}

bool LiveOpsController::IsForced(std::string_view eventId) const {
    return std::ranges::any_of(_forcedActiveEvents,
                               [&](const std::string& forced) { return Strings::EqualsIgnoreCase(forced, eventId); });
}

// The first entry with the id decides: if it is disabled, a later entry with the same id is not
// considered. The pointer refers into the loaded config and must not be kept across a new load.
const EventConfig* LiveOpsController::FindEvent(std::string_view eventId) const {
    if (!_config) return nullptr;
    const auto found = std::ranges::find_if(
        _config->events, [&](const EventConfig& e) { return Strings::EqualsIgnoreCase(e.id, eventId); });
    return found == _config->events.end() || !found->enabled ? nullptr : &*found;
}

std::optional<EventIterationInfo> LiveOpsController::GetCurrentIteration(std::string_view eventId,
                                                                         DateTime nowUtc) const {
    // Checked before the config, so a forced event needs no entry there. Its id comes from the
    // date of nowUtc and therefore changes when the UTC day does.
    if (IsForced(eventId))
        return EventIterationInfo{std::string(eventId), true, nowUtc, nowUtc + OneDay,
                                  StableIterationHash(eventId, nowUtc)};
    const EventConfig* e = FindEvent(eventId);
    if (!e) return std::nullopt;
    std::optional<LiveWindow> found;
    // First pass: a window holds its start but not its end, and the first one found that contains
    // now ends the walk.
    ExpandEventWindowsUtc(*e, nowUtc - SearchHorizon, nowUtc + SearchHorizon, [&](const LiveWindow& w) {
        if (w.StartUtc <= nowUtc && nowUtc < w.EndUtc) found = w;
        return !found;
    });
    if (!found)
        ExpandEventWindowsUtc(*e, nowUtc - SearchHorizon, nowUtc + SearchHorizon, [&](const LiveWindow& w) {
            // Second pass: it has to see every window, because neither listed ranges nor weekly
            // days need come in time order. On equal starts the earlier visited one stays.
            if (w.StartUtc >= nowUtc && (!found || w.StartUtc < found->StartUtc)) found = w;
            return true;
        });
    if (!found) return std::nullopt;
    return ToIterationInfo(e->id, *found, nowUtc);
}

std::optional<EventIterationInfo>
LiveOpsController::GetIterationById(std::string_view eventId, std::string_view iterationId, DateTime nowUtc) const {
    const EventConfig* e = FindEvent(eventId);
    if (!e) return std::nullopt;
    std::optional<LiveWindow> found;
    ExpandEventWindowsUtc(*e, nowUtc - SearchHorizon, nowUtc + SearchHorizon, [&](const LiveWindow& w) {
        // The id cannot be turned back into a date, so the windows are generated again and their
        // ids compared. An iteration that starts and ends outside the search horizon is not found.
        if (Strings::EqualsIgnoreCase(StableIterationHash(e->id, w.StartUtc), iterationId)) found = w;
        return !found;
    });
    if (!found) return std::nullopt;
    return ToIterationInfo(e->id, *found, nowUtc);
}

std::string LiveOpsController::StableIterationHash(std::string_view eventId, DateTime startUtc) {
    return fmt::format("{}-{}{}{}", eventId, startUtc.Year(), startUtc.Month(), startUtc.Day());
}

EventIterationInfo LiveOpsController::ToIterationInfo(std::string_view eventId, const LiveWindow& w, DateTime nowUtc) {
    return {std::string(eventId), w.StartUtc <= nowUtc && nowUtc < w.EndUtc, w.StartUtc, w.EndUtc,
            StableIterationHash(eventId, w.StartUtc)};
}

void LiveOpsController::ExpandEventWindowsUtc(const EventConfig& e, DateTime fromUtc, DateTime toUtc,
                                              const WindowVisitor& visit) const {
    // Blackouts apply to every event and are parsed before the schedule is looked at, so one
    // unreadable or empty blackout makes the walk throw for all of them.
    std::vector<LiveWindow> blackouts;
    if (_config)
        for (const Blackout& blackout : _config->globalBlackouts)
            blackouts.emplace_back(ParseUtc(blackout.start), ParseUtc(blackout.end));
    if (!e.schedule) return;
    const Schedule& schedule = *e.schedule;
    if (Strings::EqualsIgnoreCase(schedule.type, "windows")) {
        for (const WindowRange& range : schedule.windows) {
            const DateTime start = ParseUtc(range.start);
            const DateTime end = ParseUtc(range.end);
            if (!Overlaps(start, end, fromUtc, toUtc)) continue;
            if (const auto window = ApplyBlackouts(start, end, blackouts, schedule.endBehavior))
                if (!visit(*window)) return;
        }
    } else if (Strings::EqualsIgnoreCase(schedule.type, "recurring")) {
        // A schedule type other than these two yields no windows and no error.
        ExpandRecurring(e, blackouts, fromUtc, toUtc, visit);
    }
}

// The caller must have checked that the event has a schedule. An occurrence passes the weekday and
// date exclusions, gets its length, and must overlap the range before blackouts are applied.
void LiveOpsController::ExpandRecurring(const EventConfig& e, const std::vector<LiveWindow>& blackouts,
                                        DateTime fromUtc, DateTime toUtc, const WindowVisitor& visit) const {
    const Schedule& schedule = *e.schedule;
    const DateTime dtStart = ParseUtc(schedule.dtstart);
    const TimeSpan duration = ParseDuration(schedule.duration);
    if (duration <= TimeSpan::Zero()) throw std::logic_error("Event '" + e.id + "' has invalid/zero duration.");
    std::vector<DateTime> exdates;
    for (const std::string& exdate : schedule.exdates)
        exdates.push_back(ParseUtc(exdate));
    const std::set<DayOfWeek> excludedDays = ExtractByDayList(schedule.exrules);
    const RRule rule = RRule::Parse(schedule.rrule);

    // The occurrences are searched a day wider than the range, because one that starts before it
    // can reach into it: a start at 20:00 with six hours ends at 02:00 the next day. The overlap
    // test below discards the surplus.
    ExpandOccurrencesUtc(dtStart, rule, fromUtc - OneDay, toUtc + OneDay, [&](DateTime occ) {
        if (excludedDays.contains(occ.DayOfWeek())) return true;
        // Exclusion dates and overrides match by the exact instant, so they must carry the
        // occurrence's time of day as well.
        if (std::ranges::find(exdates, occ) != exdates.end()) return true;
        DateTime end = occ + duration;
        for (const OverrideRule& override : schedule.overrides)
            if (ParseUtc(override.start) == occ && !override.duration.empty())
                end = occ + ParseDuration(override.duration);
        if (!Overlaps(occ, end, fromUtc, toUtc)) return true;
        const auto window = ApplyBlackouts(occ, end, blackouts, schedule.endBehavior);
        return !window || visit(*window);
    });
}

void LiveOpsController::ExpandOccurrencesUtc(DateTime dtStartUtc, const RRule& rr, DateTime fromUtc, DateTime toUtc,
                                             const OccurrenceVisitor& visit) {
    // Zero or a negative interval would leave the walks without forward motion.
    const int interval = std::max(1, rr.Interval);
    switch (rr.Freq) {
    case RRule::Frequency::Daily: return ExpandDaily(dtStartUtc, interval, fromUtc, toUtc, visit);
    case RRule::Frequency::Weekly: return ExpandWeekly(dtStartUtc, rr, interval, fromUtc, toUtc, visit);
    case RRule::Frequency::Monthly: return ExpandMonthly(dtStartUtc, rr, interval, fromUtc, toUtc, visit);
    }
}

std::optional<LiveWindow> LiveOpsController::ApplyBlackouts(DateTime startUtc, DateTime endUtc,
                                                            const std::vector<LiveWindow>& blackouts,
                                                            std::string_view endBehavior) {
    // The window is formed before any blackout is looked at, so an empty one fails even where a blackout drops it.
    const LiveWindow window(startUtc, endUtc);
    const bool truncate = Strings::EqualsIgnoreCase(endBehavior, TruncateOnBlackout);
    for (const LiveWindow& blackout : blackouts) {
        if (!Overlaps(window.StartUtc, window.EndUtc, blackout.StartUtc, blackout.EndUtc)) continue;
        // Only a blackout that begins after the window does leaves a part to keep. A window from
        // 10:00 to 18:00 with a blackout from 15:00 to 16:00 becomes 10:00 to 15:00, and the time
        // after 16:00 is not given back. In every other overlap the whole window is dropped.
        if (truncate && blackout.StartUtc > window.StartUtc)
            return LiveWindow(window.StartUtc, std::min(blackout.StartUtc, window.EndUtc));
        return std::nullopt;
    }
    return window;
}

DateTime LiveOpsController::ParseUtc(std::string_view text) {
    if (text.empty()) throw std::invalid_argument("Timestamp is null/empty.");
    const auto parsed = DateTime::TryParse(text);
    if (!parsed)
        throw ScheduleFormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
    return *parsed;
}

// Reads a duration such as P1DT12H, which gives 36 hours. Weeks, months, years and fractions are
// rejected. An empty text gives zero, which ExpandRecurring refuses as an event's length. A unit
// given twice keeps its last count.
TimeSpan LiveOpsController::ParseDuration(std::string_view text) {
    if (text.empty()) return TimeSpan::Zero();
    const std::string upper = Strings::ToUpper(text);
    if (upper[0] != 'P') throw ScheduleFormatError("Duration must start with 'P'.");
    bool inTime = false;
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
    for (size_t i = 1; i < upper.size();) {
        if (upper[i] == 'T') {
            inTime = true;
            ++i;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(upper[i]))) throw ScheduleFormatError("Invalid duration token.");
        int64_t number = 0;
        for (; i < upper.size() && std::isdigit(static_cast<unsigned char>(upper[i])); ++i) {
            number = number * 10 + (upper[i] - '0');
            // A count no span could hold.
            if (number > std::numeric_limits<int32_t>::max()) throw ScheduleFormatError("Invalid duration.");
        }
        // Digits must be followed by a unit: PT15 ends here.
        if (i == upper.size()) throw ScheduleFormatError("Invalid duration.");
        const char unit = upper[i++];
        switch (unit) {
        case 'D':
            if (inTime) throw ScheduleFormatError("D not allowed after T");
            days = number;
            break;
        case 'H':
            if (!inTime) throw ScheduleFormatError("H must be after T");
            hours = number;
            break;
        case 'M':
            if (!inTime) throw ScheduleFormatError("M must be after T");
            minutes = number;
            break;
        case 'S':
            if (!inTime) throw ScheduleFormatError("S must be after T");
            seconds = number;
            break;
        default: throw ScheduleFormatError(std::string("Unsupported duration unit: ") + unit);
        }
    }
    int64_t ticks = 0;
    for (const auto [count, unitTicks] :
         {std::pair{days, TimeSpan::TicksPerDay}, std::pair{hours, TimeSpan::TicksPerHour},
          std::pair{minutes, TimeSpan::TicksPerMinute}, std::pair{seconds, TimeSpan::TicksPerSecond}}) {
        int64_t part = 0;
        // The digit check bounds a count but not its ticks, so both the product and the running
        // sum are tested.
        if (__builtin_mul_overflow(count, unitTicks, &part) || __builtin_add_overflow(ticks, part, &ticks))
            throw ScheduleFormatError("Invalid duration.");
    }
    return TimeSpan(ticks);
}

// Only the weekdays of an exclusion rule count; its frequency and interval have no effect, though
// they must still parse. FREQ=WEEKLY;BYDAY=SA,SU removes every weekend occurrence, and a rule
// without BYDAY removes none.
std::set<DayOfWeek> LiveOpsController::ExtractByDayList(const std::vector<ExRule>& exrules) {
    std::set<DayOfWeek> days;
    for (const ExRule& exrule : exrules) {
        if (exrule.rrule.empty()) continue;
        const RRule rule = RRule::Parse(exrule.rrule);
        if (rule.ByDay) days.insert(rule.ByDay->begin(), rule.ByDay->end());
    }
    return days;
}

} // namespace Vostrelin
