/*
 * Resolves mounts and music for a skin and keeps its body, extra renderers and worn swag in step
 * as it grows. ApplyUpgradeLevel scales the bones, writes blend shape weights to the body and the
 * extra renderers, and then hands the body's weights to the swag holders. LateUpdate copies the
 * body's weights to the swag parts that are active, through shape pairs found once per part. Both
 * paths match shapes by name with FindBlendShapeIndex, and without a body mesh only the bones
 * change.
 */
#include "game/swag/skins/SkinReferences.h"

#include "engine/animation/Animator.h"
#include "engine/core/Strings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/common/Collections.h"
#include "game/economy/rewards/SwagItemType.h"
#include "game/flight/body/PigAnimator.h"
#include "game/flight/body/PigPartsHolder.h"
#include "game/flight/body/effects/PigParticlesBoost.h"
#include "game/swag/SwagPigSkinItemHolder.h"

namespace Vostrelin {
namespace {

constexpr std::array CommonFlightMusic{"PigFlyMusic1", "PigFlyMusic2", "PigFlyMusic3", "PigFlyMusic4",
                                       "PigFlyMusic5", "PigFlyMusic6", "PigFlyMusic7"};

/// The first entry whose `key` member has that value, or null.
template <class Entry, class Key, class Value>
const Entry* FindBy(const std::vector<Entry>& entries, Key Entry::* key, const Value& value) {
    // The result points into `entries`, so it holds only until that vector changes.
    const auto found = std::ranges::find(entries, value, key);
    return found != entries.end() ? &*found : nullptr;
}

/// As `FindBy`, but an empty tag names no entry: it asks for the default mount.
template <class Entry>
const Entry* FindByTag(const std::vector<Entry>& entries, std::string_view tag) {
    return tag.empty() ? nullptr : FindBy(entries, &Entry::tag, tag);
}

/// `"skin": MODEL` makes a node the whole skin rig, built around that model.
Json ExpandSkin(const Reader& model) {
    // Works on a copy, so that putting this model into the first child leaves the shared rig
    // document as it was.
    Json rig = *Content::Document("skins/rig");
    rig["children"][0]["model"] = model.AsString();
    return rig;
}

} // namespace

REGISTER_COMPONENT(SkinReferences);
REGISTER_TEMPLATE_EXPANDER("skin", ExpandSkin);

void SwagSkinPart::Describe(Fields& f) {
    f("item", item);
    f("part", part);
}

void SkinReferences::UpgradeBlendshape::Describe(Fields& f) {
    f("shape", shape);
    f("weight", weight);
}

void SkinReferences::GrowBoneStep::Describe(Fields& f) {
    f("shape", shape);
    f("bones", bones);
    f("gain", gain);
}

void SkinReferences::WingPositionMap::Describe(Fields& f) {
    f("tag", tag);
    f("transform", transform);
}

void SkinReferences::ShoePositionGroup::Describe(Fields& f) {
    f("tag", tag);
    f("positions", positions);
}

void SkinReferences::PropHolder::Describe(Fields& f) {
    f("id", id);
    f("holder", holder);
}

void SkinReferences::SwagHolderGroup::Describe(Fields& f) {
    f("itemType", itemType);
    f("holders", holders);
}

void SkinReferences::Describe(Fields& f) {
    f("_pigAnimator", _pigAnimator);
    f("_pigPartsHolder", _pigPartsHolder);
    f("_pigParticlesBoost", _pigParticlesBoost);
    f("_animator", _animator);
    f.Optional("_bodyRenderer", _bodyRenderer);
    f("_pullBlendShapeIndex", _pullBlendShapeIndex);
    f("_boneSpine", _boneSpine);
    f("_headTransform", _headTransform);
    f("_pigButt", _pigButt);
    f("_mouthTransform", _mouthTransform);
    f("_boostHolder", _boostHolder);
    f("_wingsRoot", _wingsRoot);
    f.Optional("_hat", _hat);
    f("_sledRoot", _sledRoot);
    f("_wingPositions", _wingPositions);
    f("_helmetPositions", _helmetPositions);
    f("_shoePositions", _shoePositions);
    f("_propHolders", _propHolders);
    f("_swagHolders", _swagHolders);
    f("_swagSkinParts", _swagSkinParts);
    // Shares `f`, so the trails' fields are described beside the skin's own and not under a key.
    _windTrails.Describe(f);
    f("_hitBurpSound", _hitBurpSound);
    f("_burpSound", _burpSound);
    f("_flightMusic", _flightMusic);
    f("_growBoneSteps", _growBoneSteps);
    f("_growExtraRenderers", _growExtraRenderers);
    f("_growExtraWeightScale", _growExtraWeightScale);
    f("_upgradeBlendshapes", _upgradeBlendshapes);
}

Ref<Node> SkinReferences::GetWingPositionByTag(std::string_view tag) const {
    const auto* entry = FindByTag(_wingPositions, tag);
    return entry ? entry->transform : _wingsRoot;
}

Ref<Node> SkinReferences::GetHelmetPositionByTag(std::string_view tag) const {
    if (const auto* entry = FindByTag(_helmetPositions, tag)) return entry->transform;
    // The fallback has two steps: the hat if the skin has one, else the head.
    return _hat ? _hat : _headTransform;
}

std::vector<Ref<Node>> SkinReferences::GetShoePositionsByTag(std::string_view tag) const {
    if (_shoePositions.empty()) return {};
    const auto* group = FindByTag(_shoePositions, tag);
    // The first group is the default whatever its tag says, so the authored order matters. The
    // check above keeps `front()` off an empty vector.
    return (group ? *group : _shoePositions.front()).positions;
}

Ref<Node> SkinReferences::GetPropHolderById(std::string_view id) const {
    if (id.empty()) return GetNode();
    const auto* entry = FindBy(_propHolders, &PropHolder::id, id);
    return entry ? entry->holder : nullptr;
}

std::vector<Ref<SwagPigSkinItemHolder>> SkinReferences::GetSwagHolders(SwagItemType itemType) const {
    const auto* group = FindBy(_swagHolders, &SwagHolderGroup::itemType, itemType);
    if (!group) return {};
    return group->holders;
}

std::vector<std::string> SkinReferences::FlightMusicOrDefault() const {
    std::vector<std::string> tracks;
    const auto add = [&](const std::string& track) { AddDistinct(tracks, track); };
    std::ranges::for_each(_flightMusic, add);
    std::ranges::for_each(CommonFlightMusic, add);
    return tracks;
}

std::vector<std::string> SkinReferences::DefaultFlightMusic() {
    return {CommonFlightMusic.begin(), CommonFlightMusic.end()};
}

void SkinReferences::ApplyUpgradeLevel(int level) {
    // Growing bones needs no mesh, so it comes before the check that ends the rest.
    ApplyGrowBones(level);
    if (!BodyMesh()) return;
    Weights weights;
    // Visits all steps, not just the reached ones, so that a shape whose steps lie beyond `level`
    // is set back to 0 when the level drops. A later step replaces an earlier one of the same
    // shape. With the default steps, level 1 gives legs 50, head 0 and Key 1 0; level 3 gives legs
    // 100, head 100 and Key 1 0.
    for (int i = 0; i < std::ssize(_upgradeBlendshapes); ++i) {
        const UpgradeBlendshape& step = _upgradeBlendshapes[i];
        // An unnamed step still uses up a level; it just changes no shape.
        if (step.shape.empty()) continue;
        float& weight = weights[step.shape];
        if (i < level) weight = step.weight;
    }
    // Only the body warns of missing shapes; an extra renderer that lacks one is passed over in
    // silence.
    ApplyWeights(_bodyRenderer.Get(), weights, true, 1);
    for (const auto& renderer : _growExtraRenderers)
        ApplyWeights(renderer.Get(), weights, false, _growExtraWeightScale);
    // Must follow the body's update, because it reads the weights back from the body renderer.
    UpdateSwagHolderBlends();
}

void SkinReferences::ApplyGrowBones(int level) {
    OrderedMap<Node*, Vector3> gains;
    for (int i = 0; i < std::ssize(_growBoneSteps); ++i)
        for (const auto& bone : _growBoneSteps[i].bones) {
            if (!bone) continue;
            // The entry is made even for a step not yet reached: its zero gain returns the bone to
            // its base scale.
            Vector3& gain = gains[bone.Get()];
            if (i < level) gain = _growBoneSteps[i].gain;
        }
    // `try_emplace` keeps the scale seen on the first call and ignores later ones, so repeated
    // calls start from the same base. A base of 1 with a gain of 0.2 gives 1.2 each time, never
    // 1.44. Whatever scale a bone has at that first call counts as ungrown.
    for (const auto& [bone, gain] : gains)
        bone->SetLocalScale(_growBoneBaseScales.try_emplace(bone, bone->LocalScale()).first->second * (1.0f + gain));
}

void SkinReferences::ApplyWeights(SkinnedMeshRenderer* renderer, const Weights& weights, bool warnMissing,
                                  float scale) const {
    if (!renderer || !renderer->GetMesh()) return;
    for (const auto& [shape, weight] : weights) {
        if (const int index = FindBlendShapeIndex(renderer->GetMesh().get(), shape); index >= 0)
            renderer->SetBlendShapeWeight(index, weight * scale);
        else if (warnMissing)
            Log::Warning("[SkinReferences] Blendshape '{}' not found on '{}'", shape, GetNode().Name());
    }
}

const Mesh* SkinReferences::BodyMesh() const {
    return _bodyRenderer ? _bodyRenderer->GetMesh().get() : nullptr;
}

int SkinReferences::FindBlendShapeIndex(const Mesh* mesh, std::string_view shapeName) {
    if (!mesh) return -1;
    // An exact name wins even over an earlier suffix match: for "legs", a shape "legs" at index 4
    // beats "Body_Legs" at index 1.
    if (const int exact = mesh->BlendShapeIndex(shapeName); exact >= 0) return exact;
    for (int i = 0; i < std::ssize(mesh->blendShapes); ++i)
        if (Strings::EndsWithIgnoreCase(mesh->blendShapes[i].name, shapeName)) return i;
    return -1;
}

// The result has one slot for each shape of `mesh`, in order, so a position in it is also that
// shape's index. FindFollowers relies on this, which is why unmatched shapes keep their slot as
// -1.
std::vector<int> SkinReferences::BodyShapeIndices(const Mesh* mesh) const {
    std::vector<int> indices;
    if (!mesh) return indices;
    for (const auto& shape : mesh->blendShapes)
        indices.push_back(FindBlendShapeIndex(BodyMesh(), shape.name));
    return indices;
}

std::optional<std::string> SkinReferences::GetUpgradedShape(int skinLevel) const {
    // Level 1 is step 0, and level 0 names nothing. Bone steps take precedence over blend shapes.
    // With no bone steps and the default shapes, level 3 gives "head" and level 5 is past the end.
    const int step = skinLevel - 1;
    const auto names = [step](const auto& steps) {
        return step >= 0 && step < std::ssize(steps) && !steps[step].shape.empty();
    };
    if (names(_growBoneSteps)) return _growBoneSteps[step].shape;
    if (names(_upgradeBlendshapes)) return _upgradeBlendshapes[step].shape;
    return std::nullopt;
}

void SkinReferences::UpdateSwagHolderBlends() {
    if (!BodyMesh()) return;
    for (const SwagHolderGroup& group : _swagHolders)
        for (const auto& holder : group.holders) {
            if (!holder) continue;
            if (const int index = FindBlendShapeIndex(BodyMesh(), holder->Shape()); index >= 0)
                holder->ApplyBlend(_bodyRenderer->BlendShapeWeight(index) / SkinnedMeshRenderer::FullWeight);
        }
}

void SkinReferences::LateUpdate() {
    if (!BodyMesh()) return;
    for (SwagSkinPart& swag : _swagSkinParts) {
        if (!swag.part || !swag.part->IsActive()) continue;
        // The optional tells "not searched yet" from "nothing found", so a part without matches is
        // not searched again. The kept indices belong to the body mesh of that moment; code that
        // swaps the mesh must also reset them.
        if (!swag.followers) swag.followers = FindFollowers(*swag.part);
        for (const auto& [renderer, index, bodyIndex] : *swag.followers)
            renderer->SetBlendShapeWeight(index, _bodyRenderer->BlendShapeWeight(bodyIndex));
    }
}

std::vector<SwagSkinPart::Follower> SkinReferences::FindFollowers(const Node& part) const {
    std::vector<SwagSkinPart::Follower> followers;
    // Inactive children are included because the search is not repeated when one of them is
    // switched on later.
    for (auto* renderer : part.GetAllInChildren<SkinnedMeshRenderer>(Search::IncludeInactive)) {
        const std::vector<int> onBody = BodyShapeIndices(renderer->GetMesh().get());
        for (int i = 0; i < std::ssize(onBody); ++i)
            if (onBody[i] >= 0) followers.push_back({renderer, i, onBody[i]});
    }
    return followers;
}

} // namespace Vostrelin
