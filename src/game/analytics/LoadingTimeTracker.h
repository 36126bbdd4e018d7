#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Notes when each step of start-up finished, for the loading-time report.
class LoadingTimeTracker {
public:
    static constexpr size_t MaxJsonLength = 255;
    static constexpr double MinIntervalSeconds = 0.01;

    /// A class name without its trailing "Service" or "Step".
    static std::string StepNameOf(std::string_view typeName);

    double TotalSec() const { return Time::RealtimeSinceStartup(); }
    void Mark(const std::string& step) { MarkAt(step, TotalSec()); }
    /// A negative moment was never recorded, and is ignored.
    void MarkAt(const std::string& step, double seconds);
    bool HasMark(std::string_view step) const { return _finishedAt.contains(step); }

    /// The moments of the steps that ended the longest waits, as many as fit.
    std::string BuildJson() const;

private:
    OrderedMap<std::string, double> _finishedAt;
};

} // namespace Vostrelin
