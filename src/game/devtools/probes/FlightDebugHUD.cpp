/*
 * Writes live flight figures into a text while the pig's body is not kinematic. Each update reads
 * the toggle key, looks for a pig or body still missing, shows or hides the text's node and then
 * rewrites the text. Start saves the scene's text first, because later writes replace it and begin
 * with that heading.
 */
#include "game/devtools/probes/FlightDebugHUD.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/ui/Text.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"

namespace Vostrelin {

REGISTER_COMPONENT(FlightDebugHUD);

void FlightDebugHUD::Describe(Fields& f) {
    f.Optional("_pigController", _pigController);
    f("_debugText", _debugText);
    f.Optional("_rb", _rb);
    f("_showOnlyInFlight", _showOnlyInFlight);
    f("_toggleKey", _toggleKey);
}

void FlightDebugHUD::Start() {
    FindBody();
    if (_debugText) _heading = _debugText->GetText();
}

void FlightDebugHUD::FindBody() {
    // Only what is missing is looked up, so references set in the scene win and a pig that appears
    // later is still found.
    if (!_pigController && _levels) _pigController = _levels->CurrentPig();
    if (_pigController && !_rb) _rb = _pigController->GetNode().Get<RigidBody>();
}

void FlightDebugHUD::Update() {
    if (Input::KeyPressed(_toggleKey)) _isVisible = !_isVisible;
    FindBody();
    const bool flying = _rb && !_rb->IsKinematic();
    const bool shown = _isVisible && (!_showOnlyInFlight || flying);
    if (_debugText && _debugText->GetNode().IsActiveSelf() != shown) _debugText->GetNode().SetActive(shown);
    if (shown) UpdateDebugInfo(flying);
}

void FlightDebugHUD::UpdateDebugInfo(bool isFlying) {
    if (!_debugText) return;
    if (!isFlying || !_rb) {
        _debugText->SetText(_heading);
        return;
    }
    const Node& pig = _rb->GetNode();
    const std::optional<float> height = HeightAboveGround(pig.Position());
    _debugText->SetText(fmt::format("{}\nspeed {:.0f} | {} | pitch {:.0f} | roll {:.0f}", _heading,
                                    Length(_rb->Velocity()),
                                    height ? fmt::format("above ground {:.0f}", *height) : "no ground below",
                                    CalculatePitch(pig), CalculateRoll(pig)));
}

std::optional<float> FlightDebugHUD::HeightAboveGround(Vector3 position) {
    const std::optional<RaycastHit> hit =
        Physics::Raycast(position, Axis::Down, Infinity, {LayerMask::Named("Ground"), Triggers::Ignore});
    if (!hit) return std::nullopt;
    return hit->distance;
}

float FlightDebugHUD::CalculatePitch(const Node& t) {
    const Vector3 forward = t.Forward();
    // Takes away the vertical part, which leaves the direction's projection on the horizontal
    // plane.
    Vector3 level = forward - Axis::Up * Dot(forward, Axis::Up);
    // Pointing straight up or down leaves no usable horizontal part; forward is then compared with
    // itself, which gives 0.
    if (Length(level) < 1e-5f) level = forward;
    return SignedAngle(level, forward, t.Right());
}

float FlightDebugHUD::CalculateRoll(const Node& t) {
    const float roll = t.EulerAngles().z;
    // 350 becomes -10, while 180 itself stays 180.
    return roll > 180 ? roll - 360 : roll;
}

} // namespace Vostrelin
