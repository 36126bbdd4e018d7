#pragma once

#include "game/flight/body/PigAnimationTriggerType.h"
#include "game/flight/body/effects/WindTrails.h"
#include "game/flight/body/wings/TornOffParts.h"

namespace Vostrelin {
class FlapsRotation;
class PigWing;
class SpeedRotation;
class WingVariantPoseOverride;

struct AnimationOverride {
    PigAnimationTriggerType triggerType = PigAnimationTriggerType::Idle;
    std::string overrideTrigger;

    void Describe(Fields& f);
};

struct WingVariantPair {
    int index = 0;
    Ref<Node> wingLeft;
    Ref<Node> wingRight;
    bool useAnimationOverrides = false; ///< Switches on the rig's list; the pair's own always counts.
    std::vector<AnimationOverride> animationOverrides;

    void Describe(Fields& f);
};

struct PropellerVariant {
    int index = 0;
    Ref<Node> propeller;

    void Describe(Fields& f);
};

/// The root of a wings template: its two wings, the parts that upgrades add, their looks by level, and the ways in
/// which it all comes apart.
class WingsReferences final : public Component {
public:
    /// A piece nearer than this to the middle, in the rig's units, belongs to neither side.
    static constexpr float MidlineHalfWidth = 0.3f;

    /// Picks the skin's mount.
    const std::string& WingType() const { return _wingType; }
    Ref<PigWing> PigWingLeft() const { return _pigWingLeft; }
    Ref<PigWing> PigWingRight() const { return _pigWingRight; }
    /// When positive, how far the flight camera stands back.
    float WingCameraDistance() const { return _wingCameraDistance; }
    const std::vector<Ref<FlapsRotation>>& Flaps() const { return _flaps; }
    const std::vector<Ref<FlapsRotation>>& WindBreakers() const { return _windBreakers; }
    const std::vector<Ref<SpeedRotation>>& Tail() const { return _tail; }
    const std::vector<Ref<SpeedRotation>>& Propellers() const { return _propellers; }
    const std::vector<Ref<Node>>& SideWings() const { return _sideWings; }
    const std::vector<Ref<SpeedRotation>>& SpeedRotationsSimple() const { return _speedRotationsSimpleSimple; }

    // Variants

    /// An index that no pair has hides them all. Both do nothing on a rig without variants.
    void SetWingVariant(int index);
    void SetPropellerVariant(int index);
    /// Empty when there is none.
    std::string GetAnimationOverride(PigAnimationTriggerType triggerType) const;
    bool UseAnimationOverrides() const;

    // Wind

    void EnableWindTrails() { _windTrails.Enable(); }
    void DisableWindTrails() { _windTrails.Disable(); }
    void ResetWindTrails() { _windTrails.Reset(); }

    // Breaking up

    /// Makes the rig a sensor, which never pushes the pig.
    void ApplyAttachedColliders();
    /// The rig's own children on that wing's side; without a wing, on both sides.
    void DetachSideParts(const PigWing* wing, Vector3 velocity);
    void DetachAllParts(Vector3 velocity);
    /// Whatever hangs beside the wings in the groups that hold them.
    void DetachAircraft(Vector3 velocity);
    /// The propellers, flaps and the like on that wing.
    void DetachWingParts(const PigWing& wing, Vector3 velocity);
    void RestoreParts() { _tornOff.RestoreAll(); }
    std::vector<Ref<RigidBody>> TornOffBodies() const { return _tornOff.Bodies(); }

    void Describe(Fields& f) override;

private:
    friend class WingVariantPoseOverride;

    void OnDestroy() override { _tornOff.DestroyDebris(); }
    /// `takes` is asked about each piece's x in the rig.
    void DetachParts(const std::function<bool(float)>& takes, Vector3 velocity);
    void DetachBesideWings(const Node& root, Vector3 velocity);
    void TearOffIfVisible(Node& part, Vector3 velocity);
    bool IsWingRoot(const Node& node) const;
    std::vector<Ref<Node>> RegisteredParts() const;

    std::string _wingType = "Default";
    Ref<PigWing> _pigWingLeft;
    Ref<PigWing> _pigWingRight;
    float _wingCameraDistance = 0;
    std::vector<Ref<FlapsRotation>> _flaps;
    std::vector<Ref<FlapsRotation>> _windBreakers;
    std::vector<Ref<SpeedRotation>> _tail;
    std::vector<Ref<SpeedRotation>> _propellers;
    std::vector<Ref<Node>> _sideWings;
    std::vector<Ref<SpeedRotation>> _speedRotationsSimpleSimple;
    bool _useDifferentWingsUpgrade = false;
    std::vector<WingVariantPair> _wingVariants;
    bool _useDifferentPropellersUpgrade = false;
    std::vector<PropellerVariant> _propellerVariants;
    std::vector<AnimationOverride> _animationOverrides;
    bool _useAnimationOverrides = false;
    WindTrails _windTrails;

    const WingVariantPair* _currentWingVariant = nullptr;
    int _activePoseOverrides = 0;
    /// Its list stands in for `_animationOverrides`.
    Ref<WingVariantPoseOverride> _overridesOwner;
    TornOffParts _tornOff;
};

} // namespace Vostrelin
