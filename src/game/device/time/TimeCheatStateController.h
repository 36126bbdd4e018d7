#pragma once

namespace Vostrelin {

/// The developer's time-skip settings, read from and written straight to the preferences, so that they outlast a
/// launch. A switch reads on only when it holds 1.
class TimeCheatStateController {
public:
    bool ForceSkipTime() const;
    void SetForceSkipTime(bool on);
    int DaysToSkip() const;
    void SetDaysToSkip(int days);
    int HoursToSkip() const;
    void SetHoursToSkip(int hours);
    int MinutesToSkip() const;
    void SetMinutesToSkip(int minutes);

    bool ForceSkipTimeOffline() const;
    void SetForceSkipTimeOffline(bool on);
    int DaysToSkipOffline() const;
    void SetDaysToSkipOffline(int days);
    int HoursToSkipOffline() const;
    void SetHoursToSkipOffline(int hours);
    int MinutesToSkipOffline() const;
    void SetMinutesToSkipOffline(int minutes);
};

} // namespace Vostrelin
