/*
 * Runs the clock of a tween. Advance and Complete choose a time and go through SeekOrKill, which
 * kills the timeline when that time is the end; Seek turns time into a cycle and a fraction, and
 * ShowCycle turns these into eased progress for the subclass. Nested timelines are driven by their
 * sequence through Seek alone and ignore Kill. Since any callback may kill the timeline, `_killed`
 * is tested again after callbacks have run.
 */
#include "engine/animation/tweens/Timeline.h"

#include "engine/core/ScopeExit.h"

#include <algorithm>

namespace Engine {

void Timeline::Advance(float seconds) {
    if (IsOrphaned() || std::ranges::any_of(settings.killedBy, &CancellationToken::IsCancelled)) return Kill();
    if (settings.paused) return;
    // Frame times do not add up exactly: without this, 30 frames of 1/60 s could fall short of half a second.
    constexpr double Slack = 1e-5;
    const double time = _time + seconds;
    // Near the end it seeks to exactly EndTime, the value by which Seek recognizes completion.
    SeekOrKill(time + Slack >= EndTime() ? EndTime() : time, Pass::Play);
}

// Does nothing to endless or nested timelines. Without inner callbacks the pass is silent, yet
// this timeline's own onComplete still runs.
void Timeline::Complete(bool innerCallbacks) {
    if (IsOrphaned()) return Kill();
    if (!IsEndless() && !_nested) SeekOrKill(EndTime(), innerCallbacks ? Pass::Play : Pass::Silent);
}

void Timeline::SeekOrKill(double seconds, Pass pass) {
    // A callback that completes the timeline again during its last step is turned away here.
    if (_killed || _completing) return;
    _completing = seconds >= EndTime();
    try {
        Seek(seconds, pass);
        if (pass == Pass::Silent) Call(&Settings::onComplete, Pass::Play);
    } catch (...) {
        LogCurrentException();
        // A timeline whose callback or change throws is not tried again; it ends here.
        _completing = true;
    }
    if (_completing) Kill();
}

void Timeline::Seek(double seconds, Pass pass) {
    _time = seconds;
    // Nothing is shown during the delay, but once begun, a seek back into the delay still shows
    // the start.
    if (_killed || (!_begun && seconds < settings.delay)) return;
    if (!std::exchange(_begun, true)) {
        Begin();
        Call(&Settings::onStart, pass);
    }

    const bool ended = pass != Pass::Rewind && seconds >= EndTime();
    double cycles = ended ? settings.loops : 0;
    if (!ended && _cycleSeconds > 0) cycles = Elapsed() / _cycleSeconds;
    // At the end the last cycle is shown in full, not a further one at its beginning: with 3 loops
    // `cycles` is 3, `cycle` is 2 and the fraction is 1.
    const int cycle = IsEndless() ? FloorToInt(cycles) : std::min(FloorToInt(cycles), settings.loops - 1);
    // One long step may cross several cycles; each is shown at its end and reported. Going
    // backward skips this loop.
    while (_cycle < cycle && !_killed) {
        ShowCycle(_cycle++, 1, pass);
        Call(&Settings::onLoopComplete, pass);
        // Takes a sequence's children back to their start before the next cycle plays them.
        if (settings.loopType == LoopType::Restart) ShowCycle(_cycle, 0, Pass::Rewind);
    }
    _cycle = cycle;
    ShowCycle(cycle, cycles - cycle, pass);
    Call(&Settings::onUpdate, pass);
    if (!ended) return;
    Call(&Settings::onLoopComplete, pass);
    Call(&Settings::onComplete, pass);
}

void Timeline::ShowCycle(int cycle, double fraction, Pass pass) {
    if (_killed) return;
    // Odd cycles run backward, so a quarter of the way in shows 0.75.
    const bool backward = settings.loopType == LoopType::Yoyo && cycle % 2 == 1;
    const auto t = static_cast<float>(backward ? 1 - fraction : fraction);
    // The curve is stretched over the cycle: one that ends at 2 is read at 1 halfway through.
    const float progress = settings.curve ? settings.curve->Evaluate(t * settings.curve->EndTime())
                                          : Eased(settings.ease, t, settings.overshoot);
    Show(progress, settings.loopType == LoopType::Incremental ? cycle : 0, pass);
}

void Timeline::Call(Tween::Callback Settings::* callback, Pass pass) {
    if (pass != Pass::Play || !(settings.*callback)) return;
    const Tween::Callback survivor = settings.*callback; // It may kill the tween, which drops the original.
    survivor();
}

void Timeline::Kill() {
    if (_killed || _nested) return;
    // Moved out before Abandon clears the settings, so onKill can still run and the links keep its
    // captures in memory until this returns.
    const Settings last = std::move(settings);
    auto whenKilled = std::move(_whenKilled);
    Abandon();
    try {
        if (last.onKill) last.onKill();
    } catch (...) {
        LogCurrentException();
    }
    // Wakes the waiting flow last, even when onKill has thrown.
    if (whenKilled) whenKilled->TrySetResult();
}

void Timeline::Abandon() {
    _killed = true;
    // Drops callbacks and links, and with them the objects they kept in memory.
    settings = {};
    _whenKilled.reset();
}

void Timeline::Nest() {
    _nested = true;
    if (IsEndless()) settings.loops = 1;
}

Task<> Timeline::WhenKilled() {
    if (!_whenKilled) _whenKilled.emplace();
    return _whenKilled->GetTask();
}

bool Timeline::IsOrphaned() const {
    return std::ranges::any_of(settings.links, [](const Link& link) { return !link.object; });
}

double Timeline::Duration() const {
    return IsEndless() ? Infinity : _cycleSeconds * settings.loops;
}

} // namespace Engine
