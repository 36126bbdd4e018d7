/*
 * Runs a weekly schedule of seasons against the UTC clock. Activation settles a season that ended
 * while nothing was running, tries to start a new one, then subscribes to the one-second tick that
 * starts and finishes seasons from there on. The recorded finish time is the shared state: the
 * calendar's minimum value means no season, anything later means one is still to be finished.
 * Listeners learn of starts and ends through SwitchActivity, raised inside a preferences batch.
 */
#include "game/arena/leagues/ArenaEventActivity.h"

#include "engine/platform/Preferences.h"
#include "game/arena/leagues/ArenaLeaguesData.h"
#include "game/device/time/TimeService.h"

namespace Vostrelin {

namespace {

constexpr int HoursPerWeek = 7 * 24;

int Day(DayOfWeek day) {
    return static_cast<int>(day);
}

} // namespace

// Compares hours counted through the week, start included and end excluded. A period that runs
// into the next week gets 168 hours added to its end, and so does a time on a weekday before the
// start day. With Sunday as 0, Friday 10:00 to Monday 08:00 spans 130 to 200, and Sunday 12:00
// becomes 180, inside.
bool ArenaEventActivity::IsWithinEventPeriod(const WeeklyEventEntry& entry, DateTime time) {
    const int startDay = Day(entry.StartDay);
    const int endDay = Day(entry.EndDay);
    const int start = startDay * 24 + entry.StartHour;
    const int end = endDay * 24 + entry.EndHour + (endDay < startDay ? HoursPerWeek : 0);
    const int weekday = Day(time.DayOfWeek());
    const int t = weekday * 24 + time.Hour() + (weekday < startDay ? HoursPerWeek : 0);
    return start <= t && t < end;
}

DateTime ArenaDateTimeUtility::GetDateTimeForWeekday(DateTime reference, DayOfWeek targetDayOfWeek, int targetHour) {
    int days = 0;
    if (reference.DayOfWeek() == targetDayOfWeek) {
        // The result must lie after the reference, so the target hour itself already counts as
        // passed: Monday 10:30 with a target of Monday 10 gives next week's Monday, while 09:59
        // gives today.
        days = reference.Hour() < targetHour ? 0 : 7;
    } else {
        days = Day(targetDayOfWeek) - Day(reference.DayOfWeek());
        if (days < 0) days += 7;
    }
    return reference.Date().AddDays(days).AddHours(targetHour); // saturates at either end of the calendar
}

void ArenaEventActivity::Activate(const ArenaSettingsConfig* settings, ArenaLeaguesData* data,
                                  std::function<void()> save) {
    if (_activated) return;
    _settings = settings;
    _data = data;
    _save = std::move(save);
    const bool recorded = data && data->EventFinishTimeUtc != DateTime::MinValue();
    // A soft disable still lets a recorded season run out; it only blocks new ones. Returning here
    // leaves the activity unactivated, so a later call can try again.
    if (!settings || !settings->IsFeatureEnabled || (settings->SoftDisable && !recorded)) return;
    _activated = true;

    if (recorded && Now() > _data->EventFinishTimeUtc) {
        // The season and everything that the league makes of its end land in one batch: a kill can neither lose the
        // season's result nor leave it recorded as running, to be worked out again, and paid twice, at the next launch.
        Preferences::Batch batch;
        _data->EventFinishTimeUtc = DateTime::MinValue();
        Store();
        _timeLeft = TimeSpan::Zero();
        SwitchActivity.Raise(false);
        batch.Commit();
    } else if (recorded) {
        _timeLeft = _data->EventFinishTimeUtc - Now();
        TimeLeftChanged.Raise(_timeLeft);
    }
    if (TryStartEvent()) InitialIterationStarted.Raise();

    _time.OnSecondPassed.Subscribe(this, &ArenaEventActivity::Tick);
    // Also refreshes the duration for a season resumed from the record, for which TryStartEvent
    // returned early.
    if (WeeklyEventEntry active; IsWithinAnyPeriod(active)) {
        _data->CurrentEventDurationTicks = active.GetDuration().Ticks();
        Store();
    }
}

void ArenaEventActivity::Dispose() {
    // The exchange makes repeated calls harmless and skips unsubscribing when activation never got
    // that far.
    if (std::exchange(_activated, false)) _time.OnSecondPassed.Unsubscribe(this);
}

void ArenaEventActivity::Store() {
    if (_save) _save();
}

TimeSpan ArenaEventActivity::CurrentEventDuration() const {
    return _data ? TimeSpan(_data->CurrentEventDurationTicks) : TimeSpan::Zero();
}

// Stays true after the finish time has passed, until the finish clears the record.
bool ArenaEventActivity::IsEventActive() const {
    return _data && _data->EventFinishTimeUtc > DateTime::MinValue();
}

DateTime ArenaEventActivity::EventFinishTimeUtc() const {
    return _data ? _data->EventFinishTimeUtc : DateTime::MinValue();
}

DateTime ArenaEventActivity::Now() const {
    return _time.GetCurrentTimeUtc();
}

std::vector<WeeklyEventEntry> ArenaEventActivity::WeeklyEntries() const {
    if (!_settings) return {};
    return _settings->ArenaActivityConfig.WeeklyEventEntries;
}

std::optional<std::size_t> ArenaEventActivity::ActiveIndex() const {
    if (!_settings) return std::nullopt;
    const DateTime now = Now();
    const auto& entries = _settings->ArenaActivityConfig.WeeklyEventEntries;
    // Where periods overlap, the earliest in the list wins.
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (IsWithinEventPeriod(entries[index], now)) return index;
    return std::nullopt;
}

bool ArenaEventActivity::IsWithinAnyPeriod(WeeklyEventEntry& entry) const {
    const std::optional<std::size_t> index = ActiveIndex();
    if (!index) return false;
    entry = _settings->ArenaActivityConfig.WeeklyEventEntries[*index];
    return true;
}

const WeeklyEventEntry* ArenaEventActivity::GetNextEventEntry() const {
    const std::optional<std::size_t> index = ActiveIndex();
    if (!index) return nullptr;
    const auto& entries = _settings->ArenaActivityConfig.WeeklyEventEntries;
    // Next means list order, wrapping at the end, so a lone entry follows itself.
    return &entries[(*index + 1) % entries.size()];
}

bool ArenaEventActivity::TryStartEvent() {
    if (_timeLeft > TimeSpan::Zero()) return false;
    const DateTime now = Now();
    if (now < EventFinishTimeUtc() || _settings->SoftDisable) return false;
    WeeklyEventEntry active;
    if (!IsWithinAnyPeriod(active)) return false;
    const WeeklyEventEntry* following = GetNextEventEntry();
    // The lookup reads the clock again and may find that the period has just ended; the active
    // entry then stands in.
    const WeeklyEventEntry& next = following ? *following : active;
    // The season's dates and the league's new season land together, or neither.
    Preferences::Batch batch;
    // The season lasts until a millisecond before the next entry starts, not until its own entry
    // ends, so it covers the gap between them. A lone Monday 10:00 to Thursday 10:00 entry,
    // started on Tuesday, finishes next Monday at 09:59:59.999.
    _data->EventFinishTimeUtc =
        ArenaDateTimeUtility::GetDateTimeForWeekday(now, next.StartDay, next.StartHour).AddMilliseconds(-1);
    _data->CurrentEventDurationTicks = active.GetDuration().Ticks();
    Store();
    _timeLeft = _data->EventFinishTimeUtc - now;
    SwitchActivity.Raise(true);
    batch.Commit();
    return true;
}

// The league finishes the season while its end is still recorded; that and the cleared end land in one batch.
bool ArenaEventActivity::TryFinishEvent() {
    if (_timeLeft > TimeSpan::Zero() || Now() < EventFinishTimeUtc() || !IsEventActive()) return false;
    Preferences::Batch batch;
    _timeLeft = TimeSpan::Zero();
    SwitchActivity.Raise(false);
    _data->EventFinishTimeUtc = DateTime::MinValue();
    Store();
    batch.Commit();
    return true;
}

void ArenaEventActivity::Tick() {
    if (!_activated) return;
    // Without a season this is far below zero, which keeps the countdown silent and lets
    // TryStartEvent past its first check.
    _timeLeft = EventFinishTimeUtc() - Now();
    if (_timeLeft >= TimeSpan::Zero()) TimeLeftChanged.Raise(_timeLeft);
    // Starting comes before finishing, so a season that ends in this tick is replaced at the next
    // one at the earliest.
    if (!IsEventActive()) TryStartEvent();
    TryFinishEvent();
}

void ArenaEventActivity::DevShiftHours(double hours) {
    if (!IsEventActive()) return;
    // Positive hours bring the end closer: five hours left, shifted by two, leaves three.
    _data->EventFinishTimeUtc = _data->EventFinishTimeUtc.AddHours(-hours);
    Store();
    _timeLeft = _data->EventFinishTimeUtc - Now();
}

void ArenaEventActivity::DevFinishNow() {
    if (!IsEventActive()) return;
    // Only backdates the end; the next tick does the actual finishing and notifies the listeners.
    _data->EventFinishTimeUtc = Now().AddSeconds(-1);
    Store();
    _timeLeft = TimeSpan::Zero();
}

} // namespace Vostrelin
