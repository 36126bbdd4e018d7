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

bool ArenaWindows::IsWithinEventPeriod(const WeeklyEventEntry& entry, DateTime time) {
    const int startDay = Day(entry.StartDay);
    const int endDay = Day(entry.EndDay);
    const int start = startDay * 24 + entry.StartHour;
    const int end = endDay * 24 + entry.EndHour + (endDay < startDay ? HoursPerWeek : 0);
    const int weekday = Day(time.DayOfWeek());
    const int t = weekday * 24 + time.Hour() + (weekday < startDay ? HoursPerWeek : 0);
    return start <= t && t < end;
}

TimeSpan ArenaWindows::GetDuration(const WeeklyEventEntry& entry) {
    int days = Day(entry.EndDay) - Day(entry.StartDay);
    if (days < 0) days += 7;
    if (entry.EndHour < entry.StartHour && days == 0) return TimeSpan::Zero();
    return TimeSpan::FromHours(days * 24 + entry.EndHour - entry.StartHour);
}

DateTime ArenaWindows::GetDateTimeForWeekday(DateTime reference, DayOfWeek day, int hour) {
    int days = 0;
    if (reference.DayOfWeek() == day) {
        days = reference.Hour() < hour ? 0 : 7;
    } else {
        days = Day(day) - Day(reference.DayOfWeek());
        if (days < 0) days += 7;
    }
    return reference.Date().AddDays(days).AddHours(hour); // saturates at either end of the calendar
}

void ArenaEventActivity::Activate(const ArenaSettingsConfig* settings, ArenaLeaguesData* data,
                                  std::function<void()> save) {
    if (_activated) return;
    _settings = settings;
    _data = data;
    _save = std::move(save);
    const bool recorded = data && data->EventFinishTimeUtc != DateTime::MinValue();
    if (!settings || !settings->IsFeatureEnabled || (settings->SoftDisable && !recorded)) return;
    _activated = true;

    if (recorded && Now() > _data->EventFinishTimeUtc) {
        EndSeason();
    } else if (recorded) {
        _timeLeft = _data->EventFinishTimeUtc - Now();
        TimeLeftChanged.Raise(_timeLeft);
    }
    if (TryStartEvent()) InitialIterationStarted.Raise();

    _time.OnSecondPassed.Subscribe(this, &ArenaEventActivity::Tick);
    if (const WeeklyEventEntry* active = FindActiveEntry()) {
        _data->CurrentEventDurationTicks = ArenaWindows::GetDuration(*active).Ticks();
        Store();
    }
}

void ArenaEventActivity::Dispose() {
    if (std::exchange(_activated, false)) _time.OnSecondPassed.Unsubscribe(this);
}

void ArenaEventActivity::Store() {
    if (_save) _save();
}

TimeSpan ArenaEventActivity::CurrentEventDuration() const {
    return _data ? TimeSpan(_data->CurrentEventDurationTicks) : TimeSpan::Zero();
}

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

const WeeklyEventEntry* ArenaEventActivity::FindActiveEntry() const {
    if (!_settings) return nullptr;
    const DateTime now = Now();
    for (const WeeklyEventEntry& entry : _settings->ArenaActivityConfig.WeeklyEventEntries)
        if (ArenaWindows::IsWithinEventPeriod(entry, now)) return &entry;
    return nullptr;
}

const WeeklyEventEntry* ArenaEventActivity::GetNextEventEntry() const {
    const WeeklyEventEntry* active = FindActiveEntry();
    if (!active) return nullptr;
    const auto& entries = _settings->ArenaActivityConfig.WeeklyEventEntries;
    const auto index = static_cast<size_t>(active - entries.data());
    return &entries[(index + 1) % entries.size()];
}

bool ArenaEventActivity::TryStartEvent() {
    if (_timeLeft > TimeSpan::Zero()) return false;
    const DateTime now = Now();
    if (now < EventFinishTimeUtc() || _settings->SoftDisable) return false;
    const WeeklyEventEntry* active = FindActiveEntry();
    if (!active) return false;
    const WeeklyEventEntry* next = GetNextEventEntry();
    if (!next) next = active;
    // The season's dates and the league's new season land together, or neither.
    Preferences::Batch batch;
    _data->EventFinishTimeUtc =
        ArenaWindows::GetDateTimeForWeekday(now, next->StartDay, next->StartHour).AddMilliseconds(-1);
    _data->CurrentEventDurationTicks = ArenaWindows::GetDuration(*active).Ticks();
    Store();
    _timeLeft = _data->EventFinishTimeUtc - now;
    SwitchActivity.Raise(true);
    batch.Commit();
    return true;
}

bool ArenaEventActivity::TryFinishEvent() {
    if (_timeLeft > TimeSpan::Zero() || Now() < EventFinishTimeUtc() || !IsEventActive()) return false;
    EndSeason();
    return true;
}

// The end and everything that the league makes of it land in one batch: a kill can neither lose the season's result
// nor leave the season recorded as running, to be worked out again, and paid twice, at the next launch.
void ArenaEventActivity::EndSeason() {
    Preferences::Batch batch;
    _data->EventFinishTimeUtc = DateTime::MinValue();
    _timeLeft = TimeSpan::Zero();
    SwitchActivity.Raise(false);
    Store();
    batch.Commit();
}

void ArenaEventActivity::Tick() {
    if (!_activated) return;
    _timeLeft = EventFinishTimeUtc() - Now();
    if (_timeLeft >= TimeSpan::Zero()) TimeLeftChanged.Raise(_timeLeft);
    if (!IsEventActive()) TryStartEvent();
    TryFinishEvent();
}

void ArenaEventActivity::DevShiftHours(double hours) {
    if (!IsEventActive()) return;
    _data->EventFinishTimeUtc = _data->EventFinishTimeUtc.AddHours(-hours);
    Store();
    _timeLeft = _data->EventFinishTimeUtc - Now();
}

void ArenaEventActivity::DevFinishNow() {
    if (!IsEventActive()) return;
    _data->EventFinishTimeUtc = Now().AddSeconds(-1);
    Store();
    _timeLeft = TimeSpan::Zero();
}

} // namespace Vostrelin
