/*
 * While enabled, counts itself on the wings above it, which keeps their animation overrides in
 * use, and can claim to own them. LateUpdate also raises the animated model while the pig lies
 * idle, so that the wing's meshes do not sink below the pig's origin, and lowers it again in
 * flight. The lift is an offset on top of the model's own position, and OnDisable takes out
 * exactly that offset.
 */
#include "game/flight/body/wings/WingVariantPoseOverride.h"

#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/flight/PigController.h"
#include "game/flight/body/PigAnimator.h"

namespace Vostrelin {

REGISTER_COMPONENT(WingVariantPoseOverride);

void WingVariantPoseOverride::Describe(Fields& f) {
    f("_useOwnOverrides", _useOwnOverrides);
    f("_ownOverrides", _ownOverrides);
    f("_liftAboveFloor", _liftAboveFloor);
    f("_lyingClipKeyword", _lyingClipKeyword);
    f("_extraLift", _extraLift);
    f("_liftSpeed", _liftSpeed);
    f("_holdLiftAfterLaunch", _holdLiftAfterLaunch);
    f("_liftDropSpeedInFlight", _liftDropSpeedInFlight);
}

void WingVariantPoseOverride::OnEnable() {
    if (!_refs) _refs = GetNode().GetInParent<WingsReferences>();
    if (!_refs) return;
    // Claimed before counting, because Count may trigger the idle pose at once and the owner
    // should be in place by then.
    if (_useOwnOverrides) _refs->_overridesOwner = this;
    Count(+1);
}

void WingVariantPoseOverride::OnDisable() {
    RemoveLift();
    if (!_refs) return;
    // Gives up only its own claim: another variant may have been enabled since and taken over.
    if (_refs->_overridesOwner == this) _refs->_overridesOwner = {};
    Count(-1);
}

void WingVariantPoseOverride::Count(int change) {
    // When a new variant comes on before the old one goes off, the count runs 1, 2, 1 and the
    // overrides stay in use throughout.
    _refs->_activePoseOverrides = std::max(0, _refs->_activePoseOverrides + change);
    _refs->_useAnimationOverrides = _refs->_activePoseOverrides > 0;

    // The new pose shows at once.
    auto* pig = _refs->GetNode().GetInParent<PigController>();
    if (pig && pig->IsActiveAndEnabled() && pig->IsIdle() && !pig->NoWings() && pig->_pigAnimator &&
        pig->_pigAnimator->IsActiveAndEnabled())
        pig->_pigAnimator->TriggerIdle();
}

void WingVariantPoseOverride::LateUpdate() {
    if (!_liftAboveFloor || !_refs || !ResolveLiftRefs()) return;
    float target = 0;
    float rate = _liftSpeed;
    if (_pigController->IsIdle()) {
        _launchTime.reset();
        // The measured height already contains the current lift, which is therefore taken out: at
        // a lift of 0.3 with the lowest corner at -0.1, the target is 0.4 plus the extra. When not
        // lying, or without a mesh to measure, it stays 0.
        if (const auto lowest = IsLying() ? GetMinY() : std::nullopt)
            target = std::max(0.0f, _currentLift - *lowest + _extraLift);
    } else {
        if (!_launchTime) _launchTime = Time::Now();
        // The lift is frozen for this long from the first frame out of idle, and only then sinks
        // at the flight rate.
        if (Time::Now() - *_launchTime <= _holdLiftAfterLaunch) return;
        rate = _liftDropSpeedInFlight;
    }
    SetLift(MoveTowards(_currentLift, target, rate * Time::DeltaTime()));
}

bool WingVariantPoseOverride::ResolveLiftRefs() {
    if (!_animator) _animator = GetNode().GetInParent<Animator>();
    if (!_pigController) _pigController = GetNode().GetInParent<PigController>();
    if (!_meshesFound) {
        // Set before the search, so that it runs once even when no mesh turns up.
        _meshesFound = true;
        // Only plain meshes: a skinned one's box follows its bones.
        for (MeshRenderer* mesh : GetNode().GetAllInChildren<MeshRenderer>(Search::IncludeInactive))
            if (!dynamic_cast<SkinnedMeshRenderer*>(mesh)) _meshes.emplace_back(mesh);
    }
    // The parent is required because SetLift converts the offset into its space.
    return _animator && _pigController && _animator->GetNode().Parent();
}

bool WingVariantPoseOverride::IsLying() const {
    if (_lyingClipKeyword.empty()) return false;
    const auto lies = [this](const std::string& name) { return name.find(_lyingClipKeyword) != std::string::npos; };
    const AnimationClip* clip = _animator->CurrentClip();
    // The next state counts too, so the lift begins during the transition into the lying pose.
    return (clip && lies(clip->name)) || lies(_animator->CurrentState().name) || lies(_animator->NextState().name);
}

float WingVariantPoseOverride::WingsScale() const {
    // Kept above zero because GetMinY divides by it.
    return std::max(std::abs(_refs->GetNode().WorldScale().y), 0.0001f);
}

std::optional<float> WingVariantPoseOverride::GetMinY() const {
    const Node& pig = _pigController->GetNode();
    std::optional<float> lowest;
    for (const Ref<MeshRenderer>& mesh : _meshes) {
        if (!mesh || !mesh->GetMesh()) continue;
        for (const Vector3& corner : mesh->LocalBounds().Corners()) {
            // Height over the pig's origin along its own up, in units of the wings: 0.5 below at a
            // scale of 2 gives -0.25.
            const float height = Dot(mesh->GetNode().TransformPoint(corner) - pig.Position(), pig.Up()) / WingsScale();
            lowest = std::min(height, lowest.value_or(height));
        }
    }
    return lowest;
}

void WingVariantPoseOverride::SetLift(float lift) {
    Node& model = _animator->GetNode();
    const Vector3 offset = model.Parent()->InverseTransformVector(_pigController->GetNode().Up() * WingsScale() * lift);
    // Swaps the old offset for the new one instead of setting the position outright, so the rest
    // of the model's placement is kept.
    model.SetLocalPosition(model.LocalPosition() + offset - _appliedLocalOffset);
    _appliedLocalOffset = offset;
    _currentLift = lift;
}

void WingVariantPoseOverride::RemoveLift() {
    // The offset is zeroed once it is taken out, so a second call moves nothing.
    if (_animator) _animator->GetNode().SetLocalPosition(_animator->GetNode().LocalPosition() - _appliedLocalOffset);
    _appliedLocalOffset = VectorZero;
    _currentLift = 0;
    _launchTime.reset();
}

} // namespace Vostrelin
