#pragma once

#include "engine/animation/tweens/Timeline.h"

namespace Engine {

/// Plays other timelines, each from its own moment. A callback is a timeline of no length; so, on its own, is an empty
/// sequence.
class SequenceTimeline final : public Timeline {
public:
    SequenceTimeline() : Timeline(0) {}

    void Append(std::shared_ptr<Timeline> child);
    void Join(std::shared_ptr<Timeline> child) { Insert(_lastAppendedAt, std::move(child)); }
    void Insert(double seconds, std::shared_ptr<Timeline> child);
    void AppendInterval(float seconds);

    void Abandon() override;
    bool IsOrphaned() const override;
    bool IsLinked() const override;

private:
    struct Entry {
        std::shared_ptr<Timeline> child;
        double start = 0, end = 0;
        bool entered = false, finished = false;
    };

    void Show(float progress, int lap, Pass pass) override;
    void PlayTo(double position, Pass pass);
    void RewindTo(double position);

    std::vector<Entry> _entries; ///< In order of start.
    double _lastAppendedAt = 0;
    double _position = 0;
};

} // namespace Engine
