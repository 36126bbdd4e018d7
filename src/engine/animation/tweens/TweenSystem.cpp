/*
 * Steps the running tweens once per frame, in the Tweens phase, and finds them by target.
 * Timelines that are killed or handed to a sequence stay in the list until the walk is over and
 * are then dropped together.
 */
#include "engine/animation/tweens/TweenSystem.h"

#include "engine/core/Time.h"
#include "engine/ui/UiRect.h"

namespace Engine {

TweenSystem::~TweenSystem() {
    for (const auto& timeline : std::exchange(_timelines, {}))
        timeline->Abandon();
}

// A UiRect and its node count as one target, so a tween started on either is found through the
// other.
const Object& TweenSystem::IdentityOf(const Object& target) {
    const auto* rect = dynamic_cast<const UiRect*>(&target);
    return rect ? rect->GetNode() : target;
}

std::vector<Tween> TweenSystem::Find(const Object& target) const {
    const Object* identity = &IdentityOf(target);
    std::vector<Tween> found;
    for (const auto& timeline : _timelines)
        if (!timeline->IsNested() && timeline->settings.target == identity) found.emplace_back(timeline);
    return found;
}

void TweenSystem::Run(Phase phase) {
    if (phase != Phase::Tweens) return;
    // Tweens that callbacks start now get their first step in the next frame.
    for (std::size_t i = 0, count = _timelines.size(); i < count; ++i) {
        // The reference outlasts a growing list, which moves the pointers but not the timelines.
        Timeline& timeline = *_timelines[i];
        if (!timeline.IsNested())
            timeline.Advance((timeline.settings.unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime()) *
                             timeline.settings.timeScale);
    }
    // Nested timelines are kept alive by their sequence from here on.
    std::erase_if(_timelines, [](const auto& timeline) { return timeline->IsKilled() || timeline->IsNested(); });
}

} // namespace Engine
