#pragma once

#include "engine/core/Geometry.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The decoration of a finish.
class FinishLine final : public Component {
public:
    static constexpr float DelayBeforeScale = 1.5f;
    static constexpr float ScaleDuration = 1;

    /// Waits, then shrinks to nothing. Once it has begun to shrink, a cancellation finishes the job.
    Task<> FadeOutAsync(CancellationToken ct);
    /// The band that its sign hangs in: the sign's height, across the whole width and depth of its models. Empty
    /// without a sign.
    std::optional<Bounds> SignBand() const;
};

} // namespace Vostrelin
