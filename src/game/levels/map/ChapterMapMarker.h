#pragma once

#include "engine/core/Ease.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The pig that shows where the player is on the world map. Places are in world space.
class ChapterMapMarker final : public Component {
public:
    /// Shows it there, bobbing.
    void StandAt(Vector3 place);
    /// Shows it there at its own scale, still.
    void PlaceStill(Vector3 place);
    void Hide();
    Task<> MoveAsync(Vector3 place, float seconds, Ease ease, CancellationToken ct);
    /// Shrinks on the way, and is hidden at the end.
    Task<> VanishIntoAsync(Vector3 place, float seconds, CancellationToken ct);
    /// Its own height, in world space.
    float Height() const;

    void Describe(Fields& f) override;

private:
    /// As it was first asked for; the shrink and the return from it are relative to it.
    Vector3 BaseScale();
    /// Puts it back where its bob started, if it bobs.
    void StopBob();

    float _idleBobAmount = 0.08f; ///< of its height
    float _idleBobDuration = 0.8f;
    float _markerShrinkScale = 0.1f;

    std::optional<Vector3> _baseScale;
    std::optional<Vector3> _bobAnchor; ///< In local space, while it bobs.
};

} // namespace Vostrelin
