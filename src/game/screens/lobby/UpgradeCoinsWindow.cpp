/*
 * Decides from saved ticks whether the coin offer may show, and for how long. A start tick of zero
 * means no showing, and a freeze tick of zero means no pause. Ending a pause moves the start
 * forward by its length, so elapsed time leaves pauses out. The caller stamps a fresh showing
 * itself; asking for one does not.
 */
#include "game/screens/lobby/UpgradeCoinsWindow.h"

#include "game/economy/rewards/rv/RvConfigHolder.h"
#include "game/saving/RazUvorOziz.h"

namespace Vostrelin {

bool UpgradeCoinsWindow::Exists() const {
    return _data.upgradeCoinsRvLastShownTicks != 0;
}

bool UpgradeCoinsWindow::IsFrozen() const {
    return _data.upgradeCoinsRvFreezeStartedTicks != 0;
}

double UpgradeCoinsWindow::ElapsedSec() const {
    // Started at second 100 and frozen at 130, a window reads 30 seconds however late it is asked.
    const DateTime until = IsFrozen() ? DateTime(_data.upgradeCoinsRvFreezeStartedTicks) : _now;
    return (until - DateTime(_data.upgradeCoinsRvLastShownTicks)).TotalSeconds();
}

std::optional<UpgradeCoinsWindow::Showing> UpgradeCoinsWindow::TryGetShowWindow(int levelIndex) {
    const auto liveTime = static_cast<float>(_config.WidgetLiveTimeSec);
    const Showing fresh{liveTime, true};
    if (!Exists()) {
        // A missing install date, or a delay of zero, does not hold the first showing back.
        const bool tooEarly = _config.FirstShowAfterSec > 0 && _data.installDateTicks != 0 &&
                              (_now - DateTime(_data.installDateTicks)).TotalSeconds() < _config.FirstShowAfterSec;
        return tooEarly ? std::nullopt : std::optional(fresh);
    }
    const double elapsed = ElapsedSec();
    // With 60 seconds of live time and 20 elapsed in the same city, the offer resumes with 40 and
    // is not fresh.
    if (elapsed < liveTime) {
        // A window that starts after now was stamped on a clock that ran ahead: resumed, it would stand for as long as
        // the clock was ahead, so it is wiped as one of another city is.
        if (_data.upgradeCoinsRvLastShownLevel == levelIndex && elapsed >= 0)
            return Showing{static_cast<float>(liveTime - elapsed), false};
        _data.upgradeCoinsRvLastShownTicks = _data.upgradeCoinsRvFreezeStartedTicks = 0;
        _data.upgradeCoinsRvLastShownFlights = _data.upgradeCoinsRvLastShownLevel = 0;
        return fresh;
    }
    const bool flewTooLittle = _config.CooldownAttempts > 0 &&
                               _data.totalFlights - _data.upgradeCoinsRvLastShownFlights < _config.CooldownAttempts;
    // Elapsed time counts from the start of the showing, so the live time is added: 60 live and
    // 300 of cooldown make 360. Enough flights are needed as well.
    if (elapsed < _config.WidgetLiveTimeSec + _config.CooldownSec || flewTooLittle) return std::nullopt;
    return fresh;
}

void UpgradeCoinsWindow::StampUpgradeCoinsRvCooldown(int levelIndex) {
    _data.upgradeCoinsRvLastShownTicks = _now.Ticks();
    _data.upgradeCoinsRvLastShownFlights = _data.totalFlights;
    _data.upgradeCoinsRvLastShownLevel = levelIndex;
    _data.upgradeCoinsRvFreezeStartedTicks = 0;
}

bool UpgradeCoinsWindow::BeginUpgradeCoinsRvFreeze() {
    // An expired window is not frozen, as that would stop its cooldown too.
    if (!Exists() || IsFrozen() || ElapsedSec() >= _config.WidgetLiveTimeSec) return false;
    _data.upgradeCoinsRvFreezeStartedTicks = _now.Ticks();
    return true;
}

bool UpgradeCoinsWindow::EndUpgradeCoinsRvFreeze() {
    if (!IsFrozen()) return false;
    const int64_t pause = _now.Ticks() - std::exchange(_data.upgradeCoinsRvFreezeStartedTicks, 0);
    // Start 100, frozen at 130, ended at 190: the start becomes 160 and 30 seconds remain elapsed.
    // A clock set back gives a negative pause, which is dropped.
    if (pause > 0 && Exists()) _data.upgradeCoinsRvLastShownTicks += pause;
    return true;
}

void UpgradeCoinsWindow::EndUpgradeCoinsRvDisplayWindow() {
    if (!Exists()) return;
    StampUpgradeCoinsRvCooldown(_data.upgradeCoinsRvLastShownLevel);
    // Backdates the start by the full live time. At second 1000 with 60 live it becomes 940, so
    // the window counts as used up and just the cooldown is left.
    _data.upgradeCoinsRvLastShownTicks = _now.AddSeconds(-_config.WidgetLiveTimeSec).Ticks();
}

} // namespace Vostrelin
