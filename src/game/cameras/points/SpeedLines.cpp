/*
 * Runs one particle stream as a child of the main camera's node, so that it moves with the view;
 * the held reference doubles as the running flag.
 */
#include "game/cameras/points/SpeedLines.h"

#include "engine/render/Camera.h"
#include "engine/render/effects/ParticleSystem.h"

namespace Vostrelin {

void SpeedLines::Start(const Template& source, float distance, float alpha) {
    const Camera* camera = Camera::Main();
    if (_particles || !source || !camera) return;
    _particles = Instantiate<ParticleSystem>(source, camera->GetNode());
    _particles->GetNode().SetLocalPosition(Axis::Forward * distance);
    if (alpha != 1) _particles->settings.color.a = alpha;
    _particles->Play();
}

void SpeedLines::Stop() {
    // Letting go of the reference first allows a new Start while the old lines still fade.
    if (const auto particles = std::exchange(_particles, nullptr)) {
        particles->Stop();
        // Covers the longest-lived particle, even one emitted at the very end.
        particles->GetNode().Destroy(particles->settings.duration + particles->settings.lifetime.max);
    }
}

void SpeedLines::StopImmediate() {
    if (const auto particles = std::exchange(_particles, nullptr)) particles->GetNode().Destroy();
}

} // namespace Vostrelin
