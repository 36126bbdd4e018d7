#pragma once

#include "game/common/Game.h"

namespace Engine {
class CanvasGroup;
}

namespace Vostrelin {

/// The boss's speech bubble: pops in, stays, and floats away. Without a group it does nothing.
struct IntroBubble {
    Ref<CanvasGroup> group;
    float fadeInDuration = 0.15f;
    float holdDuration = 1;
    float fadeOutDuration = 1;
    float flyUpDistance = 150;

    Task<> PlayAsync(CancellationToken ct) const { return PlayAsync(*this, ct); }
    void Hide() const;

    void Describe(Fields& f);

private:
    static Task<> PlayAsync(IntroBubble bubble, CancellationToken ct);
};

} // namespace Vostrelin
