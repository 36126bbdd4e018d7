#pragma once

#include "game/flight/body/wings/WingsReferences.h"

namespace Engine {
class Animator;
class MeshRenderer;
} // namespace Engine

namespace Vostrelin {

class PigController;

/// On a wing variant that changes the pig's poses: while shown, it puts the rig's animation overrides in force, and
/// lifts a lying pig so that the wings stay above the floor.
class WingVariantPoseOverride final : public Component {
public:
    const std::vector<AnimationOverride>& OwnOverrides() const { return _ownOverrides; }
    void Describe(Fields& f) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Count(int change);
    bool ResolveLiftRefs();
    bool IsLying() const;
    float WingsScale() const;
    std::optional<float> GetMinY() const;
    void SetLift(float lift);
    void RemoveLift();

    bool _useOwnOverrides = false;
    std::vector<AnimationOverride> _ownOverrides;
    bool _liftAboveFloor = true;
    std::string _lyingClipKeyword = "LayFish";
    float _extraLift = 0.02f;
    float _liftSpeed = 3;
    float _holdLiftAfterLaunch = 1;
    float _liftDropSpeedInFlight = 1;

    Ref<WingsReferences> _refs;
    Ref<Animator> _animator;
    Ref<PigController> _pigController;
    /// The meshes at and under it, inactive ones too, collected on first use.
    std::vector<Ref<MeshRenderer>> _meshes;
    bool _meshesFound = false;
    float _currentLift = 0; ///< In the rig's units.
    std::optional<float> _launchTime;
    Vector3 _appliedLocalOffset = VectorZero;
};

} // namespace Vostrelin
