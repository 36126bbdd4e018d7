#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Vostrelin {

class BotPilot;

/// Times the race bots' thinking, and logs slow frames and a summary every ten seconds or more. It only ever sees
/// frames in which some bot decided.
class RaceBotPerf {
public:
    static constexpr double SlowFrameSeconds = 0.1;
    static constexpr double SummarySeconds = 10.0;
    static constexpr int StageCount = 6;
    using Stages = std::array<double, StageCount>;

    /// Right before a pilot decides.
    static void BeginTick();
    /// Right after; gives the decision's milliseconds.
    static double EndTick(const BotPilot& pilot);
    /// Closes the frame's counters; a negative length is a frame after a gap, whose length is not known.
    static void EndFrame(double seconds);
    static std::string FormatStages(const Stages& total, const Stages* worst);
    /// Milliseconds of every decision timed since the start, for measurements from outside.
    static double TotalMs();
    /// How the decisions timed since the start kept to the pilots' limits.
    struct Limits {
        int64_t ticks = 0;
        /// Counted physics queries of all the decisions.
        int64_t queries = 0;
        /// Counted physics queries of the busiest decision.
        int maxTickQueries = 0;
        /// Decisions past the soft budget of queries, and past the hard one.
        int64_t ticksPastSoft = 0;
        int64_t ticksPastHard = 0;
        /// Times that a pilot sensed again in a rendered frame in which it had sensed.
        int64_t repeatedSenses = 0;
    };
    static const Limits& Kept();
    /// Forgets everything, as a new game instance starts.
    static void Reset();

private:
    struct Counters;
    static Counters& State();
};

} // namespace Vostrelin
