/*
 * Places the slingshot's band, the pig's seat and the pig's squash from two shared values, _pull01
 * and _horizontalPull. While dragging, Update recomputes them; while _followOffset is set,
 * LateUpdate keeps the band's centre on the pig until it passes the release point, and
 * StopFollowing then clears the pull. Upgrades and stretch move the far end of the pull.
 * ApplyUpgradeZOffset has to come before ApplyStretchMultiplier, which builds on its offset.
 */
#include "engine/animation/Tweens.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/effects/RopeRenderer.h"
#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "game/flight/presets/FlightPresetEvaluator.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {

void SlingshotController::OnCreate() {
    _maxPullPointBase = _maxPullPoint->LocalPosition();
    _centerPoint->SetPosition(_startPoint->Position());
    ApplyRubberMaterial(0, false);
}

void SlingshotController::Update() {
    if (_isDragging) UpdatePoints();
}

void SlingshotController::LateUpdate() {
    // Done late, so the band takes the place the pig has reached after this frame's Update calls.
    if (_followOffset) FollowPig();
}

void SlingshotController::FollowPig() {
    if (_pigTransform) _centerPoint->SetPosition(_pigTransform->TransformPoint(*_followOffset));
    // A pig that no longer exists ends the follow as well, otherwise the rope would stay held with
    // nothing to hold it.
    if (!_pigTransform || _centerPoint->Position().z > _worldReleasePoint->Position().z) StopFollowing();
}

void SlingshotController::StopFollowing() {
    constexpr float UnsquashSeconds = 1;
    _followOffset.reset();
    _pigTransform = {};
    _rope->SetHeld(false);
    // Cleared before PlaceBand, which reads both values to place the band.
    _pull01 = _horizontalPull = 0;
    OnPullChanged.Raise(0);
    PlaceBand();
    SquashPig(0, UnsquashSeconds);
    OnPullQualityChanged.Raise(0);
}

Vector3 SlingshotController::BandPoint(float travel, float aim) const {
    return Lerp(_startPoint->Position(), _maxPullPoint->Position(), travel) +
           Axis::Right * (aim * _maxHorizontalOffset);
}

void SlingshotController::UpdatePoints() {
    PlaceBand();
    if (!_pigController) return;
    // With the holder almost on the start point there is no direction to look along, so within
    // about 0.03 units (the root of 0.001) the pig keeps its rotation.
    if (const Vector3 facing = _startPoint->Position() - _holderPoint->Position();
        _isDragging && SqrLength(facing) > 0.001f)
        _pigController->GetNode().SetRotation(LookRotation(facing) *
                                              AngleAxis(-_horizontalPull * _pigYawMaxDeg, Axis::Up));
    if (_pigController->HasAtLeastOneWing()) SquashPig(Clamp01(_pull01) * SkinnedMeshRenderer::FullWeight, 0);
    OnPullQualityChanged.Raise(PerfectShotQuality());
}

void SlingshotController::PlaceBand() {
    const float travel = Travel(_pull01);
    const Vector3 band = BandPoint(travel, _horizontalPull);
    const bool onSled = _pigController && _pigController->NoWings() && _pigController->HasWingsRoot();
    const float phase = _shakeFrequency * Time::Now();
    // The two axes run at different rates, so the shake does not repeat along one line. It grows
    // with the pull: at _pull01 0.5 it reaches half of _shakeAmplitude.
    const Vector3 shake = Vector3{std::sin(phase), std::sin(1.3f * phase), 0} * (_shakeAmplitude * Clamp01(_pull01));
    // The shake goes to the centre alone; the holder below gets the steady point, so the seat does
    // not jitter.
    _centerPoint->SetPosition(onSled ? band : band + shake);
    _holderPoint->SetPosition(band);
    _pigHolder->SetLocalPosition(Lerp(_pigHolderMinPos, _pigHolderMaxPos, travel));
}

void SlingshotController::SquashPig(float weight, float seconds) {
    // A tween still running would go on writing its own weight over the new one.
    _blendShapeTween.Kill();
    const SkinReferences* skin = _pigController ? _pigController->SkinRefs().Get() : nullptr;
    SkinnedMeshRenderer* body = skin ? skin->BodyRenderer().Get() : nullptr;
    if (!body) return;

    const int shape = skin->PullBlendShapeIndex();
    const auto set = [body, shape](float value) { body->SetBlendShapeWeight(shape, value); };
    if (seconds > 0)
        _blendShapeTween = Tweens::Value(body->BlendShapeWeight(shape), weight, seconds, set).SetLink(*body);
    else
        set(weight);
}

void SlingshotController::SetRopeEnabled(bool enabled) {
    if (enabled) {
        // Otherwise FollowPig would keep moving the centre and later release the rope that is
        // being taken hold of here.
        if (_followOffset) StopFollowing();
        // A band that was let go stops swinging before it is held again; a held one keeps its shape.
        if (!_rope->IsHeld()) _rope->Settle();
    }
    _rope->SetHeld(enabled);
}

void SlingshotController::SetRopeAboveUi(bool above) {
    if (above)
        _overlay.Raise(_rope->GetNode());
    else
        _overlay.Restore();
}

void SlingshotController::SetActivateFire(bool active) {
    _lineLeft->SetActive(active);
    _lineRight->SetActive(active);
}

void SlingshotController::ApplyUpgradeZOffset(int level) {
    // Placing the point for an upgrade drops any earlier stretch, so the camera's share of it goes
    // too.
    _cameraStretch = 0;
    _upgradeZOffset = UpgradeZOffsetPerLevel() * static_cast<float>(level);
    PlaceMaxPullPoint(_upgradeZOffset);
}

void SlingshotController::ApplyStretchMultiplier(float extraDistance) {
    // Back to the unstretched point before measuring, or a second call would stretch a length that
    // already includes the first.
    PlaceMaxPullPoint(_upgradeZOffset);
    const float length = Distance(_startPoint->Position(), _maxPullPoint->Position());
    const float stretch = length * (_pullScale - 1);
    // The camera's share has its own cap. With length 2, _pullScale 1.5, _cameraPullScale 1.2 and
    // 0.5 extra, the point moves back by 1 + 0.5 = 1.5, but _cameraStretch is 0.4 + 0.5 = 0.9.
    _cameraStretch = std::min(stretch, length * (_cameraPullScale - 1)) + extraDistance;
    PlaceMaxPullPoint(_upgradeZOffset + stretch + extraDistance);
}

void SlingshotController::PlaceMaxPullPoint(float back) {
    // Counts from the base saved in OnCreate, not from the current position, so repeated calls do
    // not add up.
    _maxPullPoint->SetPosition(_maxPullPoint->Parent()->TransformPoint(_maxPullPointBase) + Axis::Back * back);
}

void SlingshotController::ApplyRubberMaterial(int globalLevel, bool race) {
    if (_rubberEntries.empty()) return;
    const auto milestone = static_cast<size_t>(std::max(globalLevel, 0) / FlightPresetEvaluator::LevelsPerMilestone);
    // Levels past the last milestone keep the last entry: with 3 entries, milestone 5 gives index
    // 2. In a race the loop steps down past hidden entries but stops at 0, which is used even if
    // hidden.
    size_t index = std::min(milestone, _rubberEntries.size() - 1);
    while (race && index > 0 && _rubberEntries[index].hiddenInRace)
        --index;

    const RubberEntry& look = _rubberEntries[index];
    _frame->SetMesh(look.frame.mesh);
    _rope->link = look.type == RubberType::Mesh ? look.sourceMesh : MeshAsset{};
    _rope->stripes = look.stripes;
    _rope->material.emission = look.emission;
    _rope->thicknessScale = look.thicknessScale;
    _rope->segments = look.instances;
}

void SlingshotController::MoveTo(Vector3 position) {
    constexpr float Unmoved = 1e-5f;
    if (Distance(position, GetNode().Position()) >= Unmoved) GetNode().SetPosition(position);
}

SlingshotController::BotLaunchPose SlingshotController::GetBotLaunchPose(float pull01, float sideways) const {
    const float travel = Travel(Clamp(pull01, LaunchThreshold, 1));
    const Vector3 band = BandPoint(travel, Clamp(sideways, -1, 1));
    const Vector3 seat = _pigHolder->Parent()->TransformPoint(Lerp(_pigHolderMinPos, _pigHolderMaxPos, travel));
    const Vector3 direction = PigController::LaunchDirection(_startPoint->Position(), band);
    // The seat was computed with the holder where it stands now; adding the band point and
    // subtracting the holder's position carries it to the bot's pull without moving the real band.
    return {band + seat - _holderPoint->Position(), LookRotation(direction), direction};
}

} // namespace Vostrelin
