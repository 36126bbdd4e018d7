#pragma once

#include "game/flight/body/effects/WindTrails.h"

namespace Engine {
class Animator;
class Mesh;
class SkinnedMeshRenderer;
} // namespace Engine

namespace Vostrelin {
class PigAnimator;
class PigParticlesBoost;
class PigPartsHolder;
class SwagPigSkinItemHolder;
enum class SwagItemType;

/// A whole-body swag model inside a skin, which bulges and grows with the body under it.
struct SwagSkinPart {
    /// One blend shape of one of the part's renderers, and the body's shape of that name.
    struct Follower {
        Ref<SkinnedMeshRenderer> renderer;
        int index;
        int bodyIndex;
    };

    std::string item; ///< The id of the swag item that shows it.
    Ref<Node> part;
    std::optional<std::vector<Follower>> followers; ///< Found when the part is first shown.

    void Describe(Fields& f);
};

/// The root of every skin template: its bones, mounts and voice, and how it grows with the pet.
class SkinReferences final : public Component {
public:
    static constexpr std::string_view BodyShape = "Key 1";
    static constexpr std::string_view HeadShape = "head";
    static constexpr std::string_view LegsShape = "legs";

    Ref<Vostrelin::PigAnimator> PigAnimator() const { return _pigAnimator; }
    Ref<Vostrelin::PigPartsHolder> PigPartsHolder() const { return _pigPartsHolder; }
    Ref<Vostrelin::PigParticlesBoost> PigParticlesBoost() const { return _pigParticlesBoost; }
    Ref<Engine::Animator> Animator() const { return _animator; }
    Ref<SkinnedMeshRenderer> BodyRenderer() const { return _bodyRenderer; }
    int PullBlendShapeIndex() const { return _pullBlendShapeIndex; }

    Ref<Node> HeadTransform() const { return _headTransform; }
    Ref<Node> MouthTransform() const { return _mouthTransform; }
    Ref<Node> PigButt() const { return _pigButt; }
    /// The nitro bottle, shown while charges remain.
    Ref<Node> BoostHolder() const { return _boostHolder; }
    Ref<Node> WingsRoot() const { return _wingsRoot; }
    Ref<Node> Hat() const { return _hat; }
    Ref<Node> SledRoot() const { return _sledRoot; }

    /// These three fall back to the default mounts.
    Ref<Node> GetWingPositionByTag(std::string_view tag) const;
    Ref<Node> GetHelmetPositionByTag(std::string_view tag) const;
    std::vector<Ref<Node>> GetShoePositionsByTag(std::string_view tag) const;
    /// The skin itself for the empty id; nothing for an unknown one.
    Ref<Node> GetPropHolderById(std::string_view id) const;
    std::vector<Ref<SwagPigSkinItemHolder>> GetSwagHolders(SwagItemType itemType) const;
    const std::vector<SwagSkinPart>& SwagSkinParts() const { return _swagSkinParts; }

    /// Also what a pig without a skin burps when hit.
    static constexpr std::string_view DefaultHitBurpSound = "PigBurp1";
    const std::string& HitBurpSound() const { return _hitBurpSound; }
    const std::string& BurpSound() const { return _burpSound; }
    /// The skin's own tracks, then the common ones.
    std::vector<std::string> FlightMusicOrDefault() const;
    /// The common tracks alone, for where no pig stands.
    static std::vector<std::string> DefaultFlightMusic();

    /// Shows the first `level` steps of growth. Never compounds.
    void ApplyUpgradeLevel(int level);
    /// The part of the body that reaching this level grew.
    std::optional<std::string> GetUpgradedShape(int skinLevel) const;
    void UpdateSwagHolderBlends();
    /// The shape of that name, else the first whose name ends in it in any case, else -1 (also without a mesh).
    static int FindBlendShapeIndex(const Mesh* mesh, std::string_view shapeName);
    /// For each blend shape of `mesh`, the body's shape of that name, or -1.
    std::vector<int> BodyShapeIndices(const Mesh* mesh) const;

    void EnableWindTrails() { _windTrails.Enable(); }
    void DisableWindTrails() { _windTrails.Disable(); }
    void ResetWindTrails() { _windTrails.Reset(); }

    void Describe(Fields& f) override;

private:
    struct UpgradeBlendshape {
        std::string shape;
        float weight = 100;
        void Describe(Fields& f);
    };
    struct GrowBoneStep {
        std::string shape;
        std::vector<Ref<Node>> bones;
        Vector3 gain = VectorZero;
        void Describe(Fields& f);
    };
    struct WingPositionMap {
        std::string tag = "Default";
        Ref<Node> transform;
        void Describe(Fields& f);
    };
    struct ShoePositionGroup {
        std::string tag = "Default";
        std::vector<Ref<Node>> positions;
        void Describe(Fields& f);
    };
    struct PropHolder {
        std::string id;
        Ref<Node> holder;
        void Describe(Fields& f);
    };
    struct SwagHolderGroup {
        SwagItemType itemType{};
        std::vector<Ref<SwagPigSkinItemHolder>> holders;
        void Describe(Fields& f);
    };
    using Weights = OrderedMap<std::string, float>;

    void LateUpdate() override;
    void ApplyGrowBones(int level);
    void ApplyWeights(SkinnedMeshRenderer* renderer, const Weights& weights, bool warnMissing, float scale) const;
    /// The body's mesh, or null when the skin has no body renderer or it no mesh.
    const Mesh* BodyMesh() const;
    std::vector<SwagSkinPart::Follower> FindFollowers(const Node& part) const;

    Ref<Vostrelin::PigAnimator> _pigAnimator;
    Ref<Vostrelin::PigPartsHolder> _pigPartsHolder;
    Ref<Vostrelin::PigParticlesBoost> _pigParticlesBoost;
    Ref<Engine::Animator> _animator;
    Ref<SkinnedMeshRenderer> _bodyRenderer;
    int _pullBlendShapeIndex = 2;
    Ref<Node> _boneSpine;
    Ref<Node> _headTransform;
    Ref<Node> _pigButt;
    Ref<Node> _mouthTransform;
    Ref<Node> _boostHolder;
    Ref<Node> _wingsRoot;
    Ref<Node> _hat;
    Ref<Node> _sledRoot;
    std::vector<WingPositionMap> _wingPositions;
    std::vector<WingPositionMap> _helmetPositions;
    std::vector<ShoePositionGroup> _shoePositions;
    std::vector<PropHolder> _propHolders;
    std::vector<SwagHolderGroup> _swagHolders;
    std::vector<SwagSkinPart> _swagSkinParts;
    WindTrails _windTrails;
    std::string _hitBurpSound{DefaultHitBurpSound};
    std::string _burpSound = "PigBurp";
    std::vector<std::string> _flightMusic;
    std::vector<GrowBoneStep> _growBoneSteps;
    std::vector<Ref<SkinnedMeshRenderer>> _growExtraRenderers;
    float _growExtraWeightScale = 1;
    std::vector<UpgradeBlendshape> _upgradeBlendshapes{{"legs", 50}, {"legs", 100}, {"head", 100}, {"Key 1", 100}};

    std::unordered_map<const Node*, Vector3> _growBoneBaseScales;
};

} // namespace Vostrelin
