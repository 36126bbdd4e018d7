#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The decoration of a finish.
class FinishLine final : public Component {
public:
    static constexpr float DelayBeforeScale = 1.5f;
    static constexpr float ScaleDuration = 1;

    /// Waits, then shrinks to nothing. Once it has begun to shrink, a cancellation finishes the job.
    Task<> FadeOutAsync(CancellationToken ct);
};

} // namespace Vostrelin
