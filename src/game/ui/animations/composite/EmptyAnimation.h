/*
 * Gives every operation a body that finishes at once, so that a subclass such as `ActivateObject`
 * overrides only what it needs.
 */
#pragma once

#include "game/ui/animations/IAnimation.h"

namespace Vostrelin {

/// Does nothing, at once.
class EmptyAnimation : public IAnimation {
public:
    void Initialize(Node&) override {}
    Task<> Forward(CancellationToken) override { return {}; }
    Task<> Stop() override { return {}; }
    Task<> Backward(CancellationToken) override { return {}; }
    void Skip(AnimationState) override {}
};

} // namespace Vostrelin
