#pragma once

#include "engine/animation/tweens/Timeline.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Runtime.h"

namespace Engine {

/// Advances a game's tweens, oldest first, so that the newest has the last word on a shared property.
class TweenSystem final : public System {
public:
    ~TweenSystem() override;

    static TweenSystem& Current() { return GetSystem<TweenSystem>(); }
    /// The object under which tweens of `target` are filed.
    static const Object& IdentityOf(const Object& target);

    void Add(std::shared_ptr<Timeline> timeline) { _timelines.push_back(std::move(timeline)); }
    std::vector<Tween> Find(const Object& target) const;
    /// Apart from the game's generator, so that decoration never changes what happens in play.
    RandomGenerator& ShakeRandom() { return _shakeRandom; }

    void Run(Phase phase) override;

private:
    std::vector<std::shared_ptr<Timeline>> _timelines;
    RandomGenerator _shakeRandom;
};

} // namespace Engine
