/*
 * Gathers the cost of the race bots' decisions at three scales: the rendered frame, a window of
 * ten seconds or more, and the whole run. Each decision is bracketed by a begin and an end call,
 * which add to the frame and the run. A frame is closed only when a decision arrives in a later
 * one, and is then folded into the window, which may log a summary and start afresh. All of it
 * lives in one static object without locking, so the calls belong on one thread.
 */
#include "game/race/bots/RaceBotPerf.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/flight/bots/BotPilot.h"

#include <fmt/format.h>

namespace Vostrelin {

struct RaceBotPerf::Counters {
    /// From the first decision of a rendered frame to the first of a later one.
    struct Frame {
        // Negative until the first decision, so that no empty frame is closed.
        int64_t number = -1;
        double start = 0;
        float fixedTime = -1;
        int steps = 0;
        int ticks = 0;
        double botMs = 0;
        int gapSearches = 0;
        int deferred = 0;
        int queries = 0;
        float clearance = 0;
        float castRange = 0;
        Stages stageMs{};
    };
    /// At least ten seconds of real time.
    struct Window {
        float start = -1;
        int queries = 0;
        float clearance = 0;
        float castRange = 0;
        Stages stageMs{};
        Stages worstStageMs{};
        int frames = 0;
        double frameMs = 0;
        float worstFrameMs = 0;
        int maxSteps = 0;
        double botMs = 0;
        double worstTickMs = 0;
        int gapSearches = 0;
        int deferred = 0;
    };

    std::chrono::steady_clock::time_point watch;
    double totalMs = 0;
    // Never cleared by a new frame or window, only by a reset.
    Limits limits;
    /// The frame in which each pilot last sensed; a handful of bots fly at a time.
    std::vector<std::pair<const BotPilot*, int64_t>> sensedIn;
    Frame f;
    Window w;
};

RaceBotPerf::Counters& RaceBotPerf::State() {
    // Built on first use, so it is ready however early it is asked for.
    static Counters counters;
    return counters;
}

double RaceBotPerf::TotalMs() {
    return State().totalMs;
}

const RaceBotPerf::Limits& RaceBotPerf::Kept() {
    return State().limits;
}

void RaceBotPerf::Reset() {
    State() = {};
}

// Closes the previous frame if this decision opens a new one, then starts the stopwatch last, so
// that this bookkeeping and any logging are not charged to the bot.
void RaceBotPerf::BeginTick() {
    Counters& c = State();
    if (const int64_t frame = Time::FrameCount(); frame != c.f.number) {
        const double now = Time::RealtimeSinceStartup();
        // The start-to-start time is a frame's length only for neighbours: 41 followed by 42 is
        // measured, 41 followed by 50 passes -1.
        if (c.f.number >= 0) EndFrame(frame == c.f.number + 1 ? now - c.f.start : -1);
        // The last physics time is carried over, so a step already counted is not counted again in
        // the new frame.
        c.f = {.number = frame, .start = now, .fixedTime = c.f.fixedTime};
    }
    // Several bots decide in the same physics step; only a change of the fixed time counts as
    // another step.
    if (const float fixed = Time::FixedNow(); fixed != c.f.fixedTime) {
        c.f.fixedTime = fixed;
        ++c.f.steps;
    }
    c.watch = std::chrono::steady_clock::now();
}

double RaceBotPerf::EndTick(const BotPilot& pilot) {
    Counters& c = State();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c.watch).count();
    c.totalMs += ms;
    ++c.f.ticks;
    c.f.botMs += ms;
    c.f.queries += pilot.Queries();
    c.f.clearance = std::max(c.f.clearance, pilot.Clearance());
    c.f.castRange = std::max(c.f.castRange, pilot.MaxCastRange());
    c.f.gapSearches += pilot.SearchedGap();
    c.f.deferred += pilot.Deferred();
    // The worst tick goes straight to the window, since the frame keeps only the sum of its ticks.
    c.w.worstTickMs = std::max(c.w.worstTickMs, ms);

    Limits& limits = c.limits;
    ++limits.ticks;
    limits.queries += pilot.Queries();
    limits.maxTickQueries = std::max(limits.maxTickQueries, pilot.Queries());
    // The comparison adds 0 or 1; a decision that uses exactly the budget is not past it.
    limits.ticksPastSoft += pilot.Queries() > BotPilot::QueriesPerTick;
    limits.ticksPastHard += pilot.Queries() > BotPilot::EmergencyQueriesPerTick;
    if (pilot.Sensed()) {
        // Pilots are told apart by address alone; the stored pointers are compared and never
        // followed.
        const auto seen = std::ranges::find(c.sensedIn, &pilot, &std::pair<const BotPilot*, int64_t>::first);
        if (seen != c.sensedIn.end()) {
            limits.repeatedSenses += seen->second == c.f.number;
            seen->second = c.f.number;
        } else {
            // Pilots of attempts that ended sensed long ago.
            std::erase_if(c.sensedIn, [&](const auto& entry) { return entry.second < c.f.number - 1; });
            c.sensedIn.emplace_back(&pilot, c.f.number);
        }
    }
    for (std::size_t i = 0; i < StageCount; ++i) {
        c.f.stageMs[i] += pilot.StageMs()[i];
        c.w.worstStageMs[i] = std::max(c.w.worstStageMs[i], pilot.StageMs()[i]);
    }
    return ms;
}

// Folds the closed frame into the window: counts and times add up, while steps, clearance and cast
// range keep their maximum. A frame of unknown length still adds its bots' work, but is left out
// of the frame count, the average and the worst frame.
void RaceBotPerf::EndFrame(double seconds) {
    constexpr std::string_view Tag = "[RaceBotPerf]";
    Counters& c = State();
    const auto now = static_cast<float>(Time::RealtimeSinceStartup());
    // The first window opens as its first frame closes, not at the start of the run.
    if (c.w.start < 0) c.w.start = now;
    if (seconds >= 0) {
        const double frameMs = seconds * 1000;
        if (seconds >= SlowFrameSeconds)
            Log::Info("{} slow frame {}: {:.0f} ms, {} physics steps, bots {:.1f} ms in {} ticks (gap searches {}, "
                      "deferred {}), queries {}, clearance {:.1f} m, cast range {:.0f} m, stages ms: {}",
                      Tag, c.f.number, frameMs, c.f.steps, c.f.botMs, c.f.ticks, c.f.gapSearches, c.f.deferred,
                      c.f.queries, c.f.clearance, c.f.castRange, FormatStages(c.f.stageMs, nullptr));
        ++c.w.frames;
        c.w.frameMs += frameMs;
        c.w.worstFrameMs = std::max(c.w.worstFrameMs, static_cast<float>(frameMs));
    }
    c.w.maxSteps = std::max(c.w.maxSteps, c.f.steps);
    c.w.queries += c.f.queries;
    c.w.gapSearches += c.f.gapSearches;
    c.w.deferred += c.f.deferred;
    c.w.botMs += c.f.botMs;
    c.w.clearance = std::max(c.w.clearance, c.f.clearance);
    c.w.castRange = std::max(c.w.castRange, c.f.castRange);
    for (std::size_t i = 0; i < StageCount; ++i)
        c.w.stageMs[i] += c.f.stageMs[i];

    // Checked only as a frame closes, so a pause without bots can stretch a window well past ten
    // seconds.
    if (now - c.w.start < SummarySeconds) return;
    // Guards the average's division, as every frame of the window may have had an unknown length.
    if (c.w.frames > 0)
        Log::Info("{} last {:.0f} s: {} frames with bots flying, avg {:.0f} ms, worst {:.0f} ms, max {} physics steps "
                  "per frame, bots {:.0f} ms total, worst tick {:.1f} ms, gap searches {}, deferred {}, queries {}, "
                  "clearance max {:.1f} m, cast range max {:.0f} m, stages ms total/worst tick: {}",
                  Tag, now - c.w.start, c.w.frames, c.w.frameMs / c.w.frames, c.w.worstFrameMs, c.w.maxSteps, c.w.botMs,
                  c.w.worstTickMs, c.w.gapSearches, c.w.deferred, c.w.queries, c.w.clearance, c.w.castRange,
                  FormatStages(c.w.stageMs, &c.w.worstStageMs));
    c.w = {.start = now};
}

// Each stage is its name and total to one decimal; with `worst` given, a total of 12.34 and a
// worst of 1.26 read "12.3/1.3".
std::string RaceBotPerf::FormatStages(const Stages& total, const Stages* worst) {
    std::string text;
    for (std::size_t i = 0; i < StageCount; ++i) {
        if (i > 0) text += ", ";
        text += fmt::format("{} {:.1f}", BotPilot::StageNames[i], total[i]);
        if (worst) text += fmt::format("/{:.1f}", (*worst)[i]);
    }
    return text;
}

} // namespace Vostrelin
