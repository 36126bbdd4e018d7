#pragma once

#include "engine/animation/clips/PoseMixer.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {

/// What Animator and ClipPlayer share: while enabled, it poses the nodes below it in the animation phase of each frame.
/// Scripts that move the same nodes do so afterwards, in LateUpdate.
class ClipDriver : public Component {
public:
    float speed = 1;
    bool unscaledTime = false;
    /// While false it still moves on, takes transitions and raises events, but leaves the nodes as they are: for a rig
    /// that nobody can see. The first pose after it is true again is the one that it would have had.
    bool posesNodes = true;
    /// Raised after the pose of the frame in which a clip passes the event.
    Event<const ClipEvent&> ClipEventRaised;

    /// Advances by that many seconds, times `speed`, and poses the nodes now. It also works while disabled.
    void Evaluate(float seconds);

    void Describe(Fields& f) override;

protected:
    /// A stretch of a clip, counted in plays: 1 is its end, 2.5 the middle of its third loop.
    struct Stretch {
        double from = 0, to = 0;
    };

    /// Moves on and mixes the clips that play. False leaves the nodes alone.
    virtual bool Step(float seconds) = 0;

    void Bind(const Asset<AnimationClip>& clip) { _mixer.Bind(GetNode(), clip); }
    void Mix(const Asset<AnimationClip>& clip, double plays, float weight, bool reversed = false);
    /// Queues the events from the start of the stretch up to, but excluding, its end.
    void PassEvents(const AnimationClip& clip, Stretch stretch);

    void OnEnable() override;
    void OnDisable() override;

private:
    PoseMixer _mixer;
    std::vector<ClipEvent> _passedEvents;
};

} // namespace Engine
