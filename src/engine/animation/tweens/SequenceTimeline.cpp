/*
 * Places child timelines along one cycle and seeks each to its own local time as the sequence
 * moves. The base class works out progress, loops and callbacks; Show turns progress into a
 * position and walks the entries forward to play or backward to rewind. The `entered` and
 * `finished` flags keep a child from being played again after its end or rewound before its start.
 * Children are nested, so they end only together with the sequence.
 */
#include "engine/animation/tweens/SequenceTimeline.h"

#include <algorithm>
#include <ranges>

namespace Engine {

// Starts at the present end of the cycle and lets Join start there too. Appending 2 s and 1 s and
// then joining 3 s gives 0 to 2, 2 to 3 and 2 to 5, a cycle of 5 s.
void SequenceTimeline::Append(std::shared_ptr<Timeline> child) {
    _lastAppendedAt = _cycleSeconds;
    Join(std::move(child));
}

void SequenceTimeline::Insert(double seconds, std::shared_ptr<Timeline> child) {
    if (!child || child->IsKilled() || child->IsNested() || child.get() == this) return;
    // Has to come before EndTime is read: nesting limits an endless child to one loop, without
    // which its end would be infinite.
    child->Nest();
    const double start = std::max(seconds, 0.0);
    const double end = start + child->EndTime();
    _cycleSeconds = std::max(_cycleSeconds, end);
    // The upper bound puts a child behind those with the same start, so they run in the order of
    // insertion.
    _entries.insert(std::ranges::upper_bound(_entries, start, {}, &Entry::start), {std::move(child), start, end});
}

// A Join after this starts together with the interval, not after it.
void SequenceTimeline::AppendInterval(float seconds) {
    _lastAppendedAt = _cycleSeconds;
    _cycleSeconds += std::max(seconds, 0.0f);
}

void SequenceTimeline::Abandon() {
    Timeline::Abandon();
    // The list is emptied first, which also stops a walk that is under way.
    for (const Entry& entry : std::exchange(_entries, {}))
        entry.child->Abandon();
}

bool SequenceTimeline::IsOrphaned() const {
    if (Timeline::IsLinked()) return Timeline::IsOrphaned();
    // Without links of its own, a sequence lives as long as one linked child still has its
    // objects. The IsLinked check keeps a sequence without any links from counting as orphaned.
    return IsLinked() && std::ranges::all_of(_entries, [](const Entry& entry) {
               return !entry.child->IsLinked() || entry.child->IsOrphaned();
           });
}

bool SequenceTimeline::IsLinked() const {
    return Timeline::IsLinked() ||
           std::ranges::any_of(_entries, [](const Entry& entry) { return entry.child->IsLinked(); });
}

void SequenceTimeline::Show(float progress, int, Pass pass) {
    // An ease that overshoots cannot push the sequence past its ends.
    const double position = Clamp01(progress) * _cycleSeconds;
    if (pass == Pass::Rewind || position < _position)
        RewindTo(position);
    else
        PlayTo(position, pass);
}

// Both walks go by index and hold the child, because any callback may kill the sequence and so empty the list.
void SequenceTimeline::PlayTo(double position, Pass pass) {
    _position = position;
    for (std::size_t i = 0; i < _entries.size() && _entries[i].start <= position; ++i) {
        Entry& entry = _entries[i];
        if (entry.finished || entry.child->IsOrphaned()) continue;
        entry.entered = true;
        // The flags are set before the seek, as `entry` may be gone after it.
        entry.finished = position >= entry.end;
        const auto child = entry.child;
        // A finished child gets its exact end, which the subtraction could miss by a rounding
        // error.
        child->Seek(entry.finished ? child->EndTime() : position - entry.start, pass);
    }
}

void SequenceTimeline::RewindTo(double position) {
    _position = position;
    // Last to first, so that where children changed the same thing the earliest has the final say.
    // The second test ends the walk once the list has been emptied.
    for (std::size_t i = _entries.size(); i-- > 0 && i < _entries.size();) {
        Entry& entry = _entries[i];
        if (!entry.entered || position > entry.end || entry.child->IsOrphaned()) continue;
        entry.finished = false;
        // Back at its start a child counts as not entered, and the forward walk will play it anew.
        entry.entered = position > entry.start;
        const auto child = entry.child;
        child->Seek(position - entry.start, Pass::Rewind);
    }
}

} // namespace Engine
