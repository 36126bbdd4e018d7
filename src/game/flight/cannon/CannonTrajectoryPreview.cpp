/*
 * Samples the arc by stepping a velocity and a position forward, with the speed and gravity scale
 * that the shot itself is launched with, and shows it as a line until it is hidden.
 */
#include "game/flight/cannon/CannonTrajectoryPreview.h"

#include "engine/physics/Physics.h"
#include "engine/render/effects/LineRenderer.h"

namespace Vostrelin {

REGISTER_COMPONENT(CannonTrajectoryPreview);

void CannonTrajectoryPreview::Describe(Fields& f) {
    f.Optional("_lineRenderer", _lineRenderer);
}

void CannonTrajectoryPreview::OnCreate() {
    if (!_lineRenderer) _lineRenderer = GetNode().Get<LineRenderer>();
    Hide();
}

void CannonTrajectoryPreview::UpdatePreview(Vector3 origin, Vector3 launchDirection, const CannonConfig& config) {
    if (!_lineRenderer) return;
    const float dt = config.TrajectoryDuration / static_cast<float>(config.TrajectorySteps);
    Vector3 velocity = launchDirection * config.LaunchSpeed;
    _lineRenderer->points.clear();
    // The point is stored before the move, so the line starts at the origin and ends one step
    // short of the duration: 30 steps over 3 s end at 2.9 s.
    for (int step = 0; step < config.TrajectorySteps; ++step) {
        _lineRenderer->points.push_back(origin);
        velocity.y -= Length(Physics::Gravity()) * config.GravityScale * dt;
        origin += velocity * dt;
    }
    _lineRenderer->worldSpace = true;
    _lineRenderer->SetEnabled(true);
}

void CannonTrajectoryPreview::Hide() {
    if (!_lineRenderer) return;
    _lineRenderer->SetEnabled(false);
}

} // namespace Vostrelin
