#pragma once

#include "engine/animation/Tween.h"

#include <optional>

namespace Engine {

/// What a Tween handle refers to: the clock, loops, ease and callbacks around one cycle of change, which subclasses
/// show. Any callback may kill the timeline; its memory is held by whoever is advancing it.
class Timeline {
public:
    /// Holds an object's memory, so that what the callbacks capture is there until the last of them has run.
    struct Link {
        explicit Link(const Object& owner) : object(owner), memory(owner.weak_from_this().lock()) {}

        Ref<const Object> object;
        std::shared_ptr<const Object> memory;
    };

    struct Settings {
        float delay = 0;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::Linear;
        float overshoot = DefaultOvershoot;
        std::optional<Curve> curve;
        bool unscaled = false;
        /// Seconds of the timeline per second of its clock.
        float timeScale = 1;
        bool paused = false;
        Tween::Callback onStart, onUpdate, onLoopComplete, onComplete, onKill;
        /// Looked at before each step, so that no flow resumes inside a call to Cancel.
        std::vector<CancellationToken> killedBy;
        std::vector<Link> links;
        Ref<const Object> target; ///< One of the links.
    };

    /// How a seek comes about. Rewinding never runs callbacks.
    enum class Pass { Play, Silent, Rewind };

    explicit Timeline(float cycleSeconds) : _cycleSeconds(std::max(cycleSeconds, 0.0f)) {}
    virtual ~Timeline() = default;

    Settings settings;

    /// Lets time pass; completing kills.
    void Advance(float seconds);
    void Complete(bool innerCallbacks);
    /// Shows the state at `seconds` from the start of the delay.
    void Seek(double seconds, Pass pass);
    void Kill();
    /// Kills without running any callback or waking anyone.
    virtual void Abandon();
    /// Hands the timeline over to a sequence, in which it cannot loop forever.
    void Nest();
    Task<> WhenKilled();

    bool IsKilled() const { return _killed; }
    bool IsNested() const { return _nested; }
    bool IsEndless() const { return settings.loops < 0; }
    virtual bool IsLinked() const { return !settings.links.empty(); }
    /// Something that it is linked to has been destroyed.
    virtual bool IsOrphaned() const;
    /// All loops, without the delay; infinite when endless.
    double Duration() const;
    double EndTime() const { return settings.delay + Duration(); }
    double Elapsed() const { return Clamp(_time - settings.delay, 0, Duration()); }

protected:
    /// Called once, after the delay.
    virtual void Begin() {}
    /// `progress` is eased, so it may leave 0..1; incremental loops have `lap` whole cycles behind them.
    virtual void Show(float progress, int lap, Pass pass) = 0;

    double _cycleSeconds;

private:
    void ShowCycle(int cycle, double fraction, Pass pass);
    void Call(Tween::Callback Settings::* callback, Pass pass);
    void SeekOrKill(double seconds, Pass pass);

    double _time = 0;
    int _cycle = 0;
    bool _begun = false, _killed = false, _nested = false, _completing = false;
    std::optional<CompletionSource<>> _whenKilled;
};

} // namespace Engine
