#pragma once

#include "game/flight/cannon/CannonConfig.h"

namespace Engine {
class LineRenderer;
}

namespace Vostrelin {

/// Draws the arc that a cannon's shot would take.
class CannonTrajectoryPreview final : public Component {
public:
    void UpdatePreview(Vector3 origin, Vector3 launchDirection, const CannonConfig& config);
    void Hide();
    void Describe(Fields& f) override;

private:
    void OnCreate() override;

    Ref<LineRenderer> _lineRenderer;
};

} // namespace Vostrelin
