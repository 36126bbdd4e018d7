/*
 * Advances the enabled drivers once per frame, poses their nodes and raises the events that their
 * clips passed. Enabling a driver enters it in the system's list and disabling removes it.
 * Evaluate calls the derived class's Step, which fills the mixer through Mix and the event queue
 * through PassEvents; the pose is applied before the events go out.
 */
#include "engine/animation/ClipDriver.h"

#include "engine/core/Runtime.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

class ClipSystem final : public System {
public:
    std::vector<Ref<ClipDriver>> drivers;

    void Run(Phase phase) override {
        if (phase != Phase::Animation) return;
        // Runs over a copy, because event handlers may enable or disable drivers and so change the
        // list. The try block is inside the loop so that one failing driver does not stop the
        // rest.
        for (const Ref<ClipDriver>& driver : std::vector(drivers)) {
            try {
                if (driver && driver->IsActiveAndEnabled())
                    driver->Evaluate(driver->unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
            } catch (...) {
                LogCurrentException();
            }
        }
    }
};

} // namespace

void ClipDriver::Evaluate(float seconds) {
    const auto memory = shared_from_this(); // A handler may destroy the node at once.
    if (Step(seconds * speed) && posesNodes) _mixer.Apply();
    // The queue is emptied before the first handler runs, so a handler that calls Evaluate again
    // neither repeats these events nor disturbs the loop.
    for (const ClipEvent& event : std::exchange(_passedEvents, {}))
        ClipEventRaised.Raise(event);
}

void ClipDriver::Describe(Fields& f) {
    f("speed", speed);
    f("unscaledTime", unscaledTime);
    _mixer.Describe(f);
}

void ClipDriver::Mix(const Asset<AnimationClip>& clip, double plays, float weight, bool reversed) {
    if (!posesNodes) return;
    // A loop wraps, so 2.5 plays give 0.5 and -0.25 gives 0.75; other clips hold their first or
    // last pose.
    const auto fraction = static_cast<float>(clip->loop ? plays - std::floor(plays) : Clamp01(plays));
    _mixer.Add(GetNode(), clip, (reversed ? 1 - fraction : fraction) * clip->length, weight);
}

void ClipDriver::PassEvents(const AnimationClip& clip, Stretch stretch) {
    // An event at the very end of a loop belongs to the play before.
    const int first = clip.loop ? std::max(FloorToInt(stretch.from) - 1, 0) : 0;
    // For a looping stretch from 1 to 1.1, plays 0 and 1 are searched: an event at the clip's end
    // has its moment for play 0 at exactly 1, and is found.
    const int last = clip.loop ? FloorToInt(stretch.to) : 0;
    for (int play = first; play <= last; ++play) {
        for (const ClipEvent& event : clip.events) {
            const double moment = play + static_cast<double>(event.time / clip.length);
            // The start counts and the end does not, so an event on the border between two frames
            // is queued once. A backward stretch matches nothing.
            if (stretch.from <= moment && moment < stretch.to) _passedEvents.push_back(event);
        }
    }
}

void ClipDriver::OnEnable() {
    GetSystem<ClipSystem>().drivers.emplace_back(this);
}
void ClipDriver::OnDisable() {
    // Entries whose driver is already gone are dropped along the way.
    std::erase_if(GetSystem<ClipSystem>().drivers,
                  [this](const Ref<ClipDriver>& driver) { return !driver || driver == this; });
}

} // namespace Engine
