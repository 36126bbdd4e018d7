#pragma once

#include "engine/core/DateTime.h"
#include "game/arena/ArenaLeagueSettings.h"
#include "game/common/Game.h"

namespace Vostrelin {

class TimeService;
struct ArenaLeaguesData;

using WeeklyEventEntry = ArenaSettingsConfig::WeeklyEventEntry;

namespace ArenaDateTimeUtility {
/// The next time at which that weekday and hour come, strictly after the reference's hour on that same day. Dates
/// beyond the calendar's ends stay at its first or last instant.
DateTime GetDateTimeForWeekday(DateTime reference, DayOfWeek targetDayOfWeek, int targetHour);
} // namespace ArenaDateTimeUtility

/// When arena seasons run. A season starts while a weekly window of "arena" holds the time, and runs until just before
/// the next window of the list opens. The season's end and length are kept in the league record.
class ArenaEventActivity {
public:
    explicit ArenaEventActivity(TimeService& time) : _time(time) {}
    ArenaEventActivity(const ArenaEventActivity&) = delete;
    ArenaEventActivity& operator=(const ArenaEventActivity&) = delete;

    /// Once; examines a season that ended while the game was closed, and starts one when a window holds the time.
    void Activate(const ArenaSettingsConfig* settings, ArenaLeaguesData* data, std::function<void()> save);
    /// Stops listening to the clock; the owner calls it while the services are all still there.
    void Dispose();

    TimeSpan TimeLeft() const { return _timeLeft; }
    TimeSpan CurrentEventDuration() const;
    bool IsEventActive() const;
    bool IsActivated() const { return _activated; }
    DateTime EventFinishTimeUtc() const;
    DateTime Now() const;
    std::vector<WeeklyEventEntry> WeeklyEntries() const;
    /// Gives the first window, in the list's order, that holds the time.
    bool IsWithinAnyPeriod(WeeklyEventEntry& entry) const;
    /// The window after the one that holds the time, wrapping round the list.
    const WeeklyEventEntry* GetNextEventEntry() const;

    /// Whole hours of the week from Sunday 00:00; minutes are not looked at.
    static bool IsWithinEventPeriod(const WeeklyEventEntry& entry, DateTime time);

    void DevShiftHours(double hours);
    void DevFinishNow();
    /// Runs one tick at once, as the time service does every second.
    void Tick();

    /// True: a season has started; false: the running one has ended.
    Event<bool> SwitchActivity;
    Event<> InitialIterationStarted;
    Event<TimeSpan> TimeLeftChanged;

private:
    bool TryStartEvent();
    bool TryFinishEvent();
    void Store();
    /// The index of the first window that holds the time.
    std::optional<std::size_t> ActiveIndex() const;

    TimeService& _time;
    const ArenaSettingsConfig* _settings = nullptr;
    ArenaLeaguesData* _data = nullptr;
    std::function<void()> _save;
    bool _activated = false;
    TimeSpan _timeLeft;
};

} // namespace Vostrelin
