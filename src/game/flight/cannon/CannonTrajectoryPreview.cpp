#include "game/flight/cannon/CannonTrajectoryPreview.h"

#include "engine/physics/Physics.h"
#include "engine/render/effects/LineRenderer.h"

namespace Vostrelin {

REGISTER_COMPONENT(CannonTrajectoryPreview);

void CannonTrajectoryPreview::Describe(Fields& f) {
    f("_lineRenderer", _lineRenderer);
}

void CannonTrajectoryPreview::UpdatePreview(Vector3 origin, Vector3 launchDirection, const CannonConfig& config) {
    const float dt = config.TrajectoryDuration / static_cast<float>(config.TrajectorySteps);
    Vector3 velocity = launchDirection * config.LaunchSpeed;
    _lineRenderer->points.clear();
    for (int step = 0; step < config.TrajectorySteps; ++step) {
        _lineRenderer->points.push_back(origin);
        velocity.y -= Length(Physics::Gravity()) * config.GravityScale * dt;
        origin += velocity * dt;
    }
    _lineRenderer->worldSpace = true;
    _lineRenderer->SetEnabled(true);
}

void CannonTrajectoryPreview::Hide() {
    _lineRenderer->SetEnabled(false);
}

} // namespace Vostrelin
