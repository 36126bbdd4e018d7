#pragma once

#include "engine/core/TimeSpan.h"
#include "game/chests/BuffConfig.h"

namespace Vostrelin {

/// One booster's state: whether it runs and for how long yet. The buff service owns one of each type and ticks it;
/// the widgets that show its time listen to it.
class BuffModel {
public:
    explicit BuffModel(BuffType type) : _type(type) {}
    BuffModel(const BuffModel&) = delete;
    BuffModel& operator=(const BuffModel&) = delete;

    BuffType Type() const { return _type; }
    bool IsActive() const { return _isActive; }
    /// Zero while inactive.
    TimeSpan TimeRemaining() const { return _timeRemaining; }

    void Activate(TimeSpan remaining);
    void ForceDeactivate();
    /// One second less. True when that ends the booster.
    bool TickSecond();

    /// At every change of the remaining time, the final zero included.
    Event<TimeSpan> OnTimeChanged;

private:
    const BuffType _type;
    bool _isActive = false;
    TimeSpan _timeRemaining = TimeSpan::Zero();
};

} // namespace Vostrelin
