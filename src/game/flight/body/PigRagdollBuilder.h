#pragma once

#include "game/common/Game.h"

#include <array>
#include <string_view>

namespace Vostrelin {

/// Builds the limp body of a four-legged pig on its skeleton: a body, a collider and a joint for each of eleven
/// bones, sized from where each bone's child lies. A tool for making rigs; the game never calls it while it plays
/// (the shipped rig carries its ragdoll as data). The developer panel builds one on a pig model and drops it.
class PigRagdollBuilder final : public Component {
public:
    struct BoneSetup {
        Ref<Node> bone;
        Ref<Node> connectedTo;
        float massRatio = 0;
        float radiusBase = 0;
        Vector3 swingLimits = VectorZero; ///< Swing 1, swing 2 and twist, in degrees.
        bool isSphere = false;
    };

    struct SetupRow {
        std::string_view bone;
        std::string_view connectedTo; ///< Empty for the root.
        float massRatio;
        float radiusBase;
        Vector3 swingLimits;
        bool isSphere;
    };
    /// Masses are shares of `totalMass`, radii before `radiusScale`.
    static const std::array<SetupRow, 11>& SetupTable();

    Ref<Node> hips, spine, head;
    Ref<Node> leftFrontLeg, leftFrontShin, rightFrontLeg, rightFrontShin;
    Ref<Node> leftBackLeg, leftBackShin, rightBackLeg, rightBackShin;
    float radiusScale = 1;
    float totalMass = 10;

    /// Takes away every joint, collider and body below this node, then builds them anew. False, having changed
    /// nothing, while a bone is missing.
    bool BuildRagdoll();
    /// Lets the bodies fall from rest after the next physics step, their colliders apart from each other.
    Task<> ActivateRagdoll(CancellationToken ct = {});
    void DeactivateRagdoll();
    /// The field that holds the bone of this name in the setup table, or null for a name that is none of them.
    Ref<Node>* BoneField(std::string_view name);

    void Describe(Fields& f) override;

private:
    std::array<BoneSetup, 11> Setup() const;
    template <class Self>
    static auto FieldOf(Self& self, std::string_view name) -> decltype(&self.hips);
    Ref<Node> BoneNamed(std::string_view name) const;
    Ref<Node> ChildBoneOf(const BoneSetup& entry, const std::array<BoneSetup, 11>& setup) const;
    void ClearBelow();
    void AddCollider(const BoneSetup& entry, Ref<Node> child) const;
    void AddJoint(const BoneSetup& entry, Ref<Node> child) const;
};

} // namespace Vostrelin
