/*
 * Builds a copy of a pig's skin stripped of physics and moves it each frame, either along buffered
 * flight poses or in a rest pose. Create clones the skin while the root is inactive, and
 * BuildVisual records the animators, spinners, bones and skinned meshes that later steps work on.
 * LateUpdate then chooses: a flying pose moves the visual with its animators running, otherwise
 * the pose of the rest anchor is mirrored until the clock reaches zero and frozen after that. The
 * rest arrays run parallel to the bone list, so the visual has to exist before SetRest binds them.
 */
#include "game/race/ghosts/MultiplayerGhost.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "engine/content/Content.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/render/effects/RibbonRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/flight/body/wings/SpeedRotation.h"
#include "game/race/ui/MultiplayerPopupView.h"

namespace Vostrelin {

REGISTER_COMPONENT(MultiplayerGhost);

namespace {

/// Every node of a tree, inactive ones included, the root first.
std::vector<Ref<Node>> NodesOf(Node& root) {
    std::vector<Ref<Node>> nodes;
    root.Walk([&](Node& node) { nodes.emplace_back(node); }, Search::IncludeInactive);
    return nodes;
}

/// "/Body/Head" below the root; the root's own path is empty.
std::string PathBelow(const Node& node, const Node& root) {
    std::string path;
    // Climbs from the node and puts each name in front: "/Head" first, then "/Body/Head". Equal
    // paths in two trees are how BindRestPose pairs their bones.
    for (const Node* at = &node; at && at != &root; at = at->ParentPointer())
        path.insert(0, "/" + at->Name());
    return path;
}

std::shared_ptr<const Material> GhostTemplate() {
    if (!Content::Exists(MultiplayerGhost::GhostMaterialResource)) return nullptr;
    return Content::Load<Material>(MultiplayerGhost::GhostMaterialResource);
}

} // namespace

Ref<MultiplayerGhost> MultiplayerGhost::Create(Ref<Node> skin, Ref<Node> parent, const std::string& nickname,
                                               Color labelColor) {
    const Ref<Node> root = Node::Create("MultiplayerGhost " + nickname, parent);
    // Built inactive, so that none of the copy's hooks run before it is made harmless.
    root->SetActive(false);
    MultiplayerGhost& ghost = root->Add<MultiplayerGhost>();
    ghost._visual = ghost.BuildVisual(skin);

    const Ref<Node> label = Instantiate(Template(LabelResource), root);
    label->SetName("Nickname");
    if (Text* text = label->Get<Text>()) {
        text->SetText(MultiplayerPopupView::Literal(nickname));
        text->SetColor(labelColor);
    }
    ghost._label = label;
    // `_visual` and `_label` must be set by now, since this call switches them off. The root can
    // then be activated without anything showing until LateUpdate has a position for it.
    ghost.SetShown(false);
    root->SetActive(true);
    return ghost;
}

Ref<Node> MultiplayerGhost::BuildVisual(const Ref<Node>& skin) {
    // An empty node stands in, because LateUpdate shows nothing, the nickname included, without a
    // visual. `_bones` stays empty on this path, so no rest pose is stored or applied.
    if (!skin) {
        Log::Warning("{} The local pig has no skin to copy, the player is drawn as its nickname only", LogTag);
        return Node::Create("Visual", GetNode());
    }
    // The copy starts from where the skin's animations end.
    for (const Ref<Node>& node : NodesOf(*skin))
        Tweens::Complete(*node);
    const Ref<Node> copy = Clone(*skin, GetNode());
    copy->SetName("Visual");
    copy->SetLocalPosition(Vector3(0));
    // Takes over the size the skin has in the world, not its local scale: a skin of scale 1 under
    // a parent of scale 2 gives a copy of scale 2. This matches as long as the ghost's own parents
    // are unscaled.
    copy->SetLocalScale(skin->WorldScale());

    for (const Ref<Node>& node : NodesOf(*copy)) {
        for (const auto& component : node->Components()) {
            Component* part = component.get();
            if (auto* particles = dynamic_cast<ParticleSystem*>(part)) {
                particles->StopAndClear();
                particles->SetEnabled(false);
            } else if (dynamic_cast<RibbonRenderer*>(part) || dynamic_cast<Joint*>(part) ||
                       dynamic_cast<RigidBody*>(part)) {
                part->Destroy();
            } else if (auto* animator = dynamic_cast<Animator*>(part)) {
                _animators.emplace_back(*animator);
            } else if (dynamic_cast<SpeedRotation*>(part)) {
                // The component stays enabled and only its node is remembered; HoldSpinners puts
                // the rotation back while the ghost rests.
                _spinners.push_back(node);
            } else if (auto* collider = dynamic_cast<Collider*>(part)) {
                collider->SetEnabled(false);
            } else if (!dynamic_cast<Renderer*>(part) && !dynamic_cast<UiRect*>(part)) {
                // Whatever no branch above recognises is switched off, so a component type newly
                // added to the skin is inactive in the ghost unless it gets a branch here.
                // Renderers and UI rects stay as they are.
                part->SetEnabled(false);
            }
        }
    }
    MakeGhostMaterials(*copy);

    // Index 0 is the copy's root, which Show places; the rest pose code therefore starts at 1. The
    // rest arrays share these indices, so the order must not change after binding.
    _bones = NodesOf(*copy);
    for (SkinnedMeshRenderer* skinned : copy->GetAllInChildren<SkinnedMeshRenderer>(Search::IncludeInactive))
        _skins.emplace_back(*skinned);
    for (const Ref<Node>& spinner : _spinners) {
        const auto found = std::ranges::find(_bones, spinner);
        // Stores the spinner's index in `_bones`, which is also its index in the rest rotations;
        // -1 means not found, and HoldSpinners skips it.
        _spinnerBones.push_back(found == _bones.end() ? -1 : static_cast<int>(found - _bones.begin()));
    }
    return copy;
}

void MultiplayerGhost::MakeGhostMaterials(Node& copy) {
    const std::shared_ptr<const Material> look = GhostTemplate();
    if (!look) Log::Warning("{} Resources/PvpGhost is missing, the ghost keeps its opaque materials", LogTag);
    for (Renderer* renderer : copy.GetAllInChildren<Renderer>(Search::IncludeInactive)) {
        if (dynamic_cast<ParticleSystem*>(renderer)) continue;
        renderer->castShadows = false;
        renderer->receiveShadows = false;
        // Shadows are already off here even without a template. `_materials` then stays empty, and
        // SetSolid changes no opacity.
        if (!look) continue;
        const Material source = renderer->material;
        Material ghostly = *look;
        // The translucent ghost still writes depth, so only its nearest surface shows.
        ghostly.depthWrite = true;
        // Tiling and offset belong to the texture, so they are copied only along with it; an
        // untextured source keeps the template's own.
        if (source.texture) {
            ghostly.texture = source.texture;
            ghostly.uvScale = source.uvScale;
            ghostly.uvOffset = source.uvOffset;
        }
        // The pig's colour, with the ghost's own alpha: see-through at `GhostAlpha`, fully solid when it waits.
        ghostly.color = source.color.WithAlpha(1);
        ghostly.opacity = GhostAlpha;
        renderer->material = ghostly;
        _materials.emplace_back(*renderer, source.color);
    }
    // Matches the opacity just assigned. The flag starts out true, and if it stayed so, the first
    // SetSolid(true) would return early and leave a waiting ghost see-through.
    _solid = false;
}

void MultiplayerGhost::SetSolid(bool solid) {
    if (solid == _solid) return;
    _solid = solid;
    for (const auto& [renderer, color] : _materials)
        if (renderer) renderer->material.opacity = solid ? 1.0f : GhostAlpha;
}

void MultiplayerGhost::SetAnimating(bool animating) {
    for (const Ref<Animator>& animator : _animators)
        if (animator) animator->SetEnabled(animating);
}

void MultiplayerGhost::SetLabelHidden(bool hidden) {
    _labelHidden = hidden;
    // The label needs both flags, here and in SetShown, so the two can be called in either order.
    if (_label) _label->SetActive(_shown && !_labelHidden);
}

void MultiplayerGhost::SetShown(bool shown) {
    // `_shown` starts as true, so the first SetShown(false) from Create gets past this check and
    // does switch the nodes off.
    if (shown == _shown) return;
    _shown = shown;
    if (_visual) _visual->SetActive(shown);
    if (_label) _label->SetActive(shown && !_labelHidden);
}

void MultiplayerGhost::AddPose(const GhostPose& pose) {
    // The old poses go before the first flying one is added, so that the flight is not blended
    // from the seat.
    if (pose.Flying && !_poses.LatestFlying()) _poses.Clear();
    _poses.Add(pose);
}

// ---- Rest pose ------------------------------------------------------------------------------------------------------

void MultiplayerGhost::SetRest(Ref<Node> anchor, Vector3 offset) {
    _restAnchor = std::move(anchor);
    _restOffset = offset;
    _posed = false;
    // Kept apart from the anchor, because LateUpdate drops the anchor at the start while the ghost
    // must still count as having a rest pose.
    _hasRest = static_cast<bool>(_restAnchor);
    // Has to come before KeepRest, which writes into the arrays sized here. With a null anchor it
    // just empties them.
    BindRestPose();
    if (_restAnchor) KeepRest();
}

void MultiplayerGhost::BindRestPose() {
    _sourceBones.clear();
    _restLocalPositions.clear();
    _restLocalRotations.clear();
    _restLocalScales.clear();
    _restWeights.clear();
    if (!_restAnchor || _bones.empty()) return;
    std::map<std::string, Ref<Node>> byPath;
    // try_emplace keeps the first node of each path, so among siblings of the same name the first
    // one walked is the source for all of them.
    for (const Ref<Node>& node : NodesOf(*_restAnchor))
        byPath.try_emplace(PathBelow(*node, *_restAnchor), node);
    Node& root = *_bones.front();
    _sourceBones.resize(_bones.size());
    for (size_t i = 0; i < _bones.size(); ++i) {
        Node& bone = *_bones[i];
        if (i > 0)
            if (const auto found = byPath.find(PathBelow(bone, root)); found != byPath.end())
                _sourceBones[i] = found->second;
        // Every bone is stored with the copy's current pose, matched or not, which keeps the
        // indices aligned and gives bones without a source something to return to.
        _restLocalPositions.push_back(bone.LocalPosition());
        _restLocalRotations.push_back(bone.LocalRotation());
        _restLocalScales.push_back(bone.LocalScale());
    }
    for (const Ref<SkinnedMeshRenderer>& skinned : _skins) {
        std::vector<float> weights;
        if (skinned)
            for (int i = 0; i < skinned->BlendShapeCount(); ++i)
                weights.push_back(skinned->BlendShapeWeight(i));
        // A missing mesh still adds an empty list, so that `_restWeights` lines up with `_skins`.
        _restWeights.push_back(std::move(weights));
    }
}

void MultiplayerGhost::KeepRest() {
    if (!_restAnchor) return;
    // The offset is added along world axes and does not turn with the anchor.
    _restPosition = _restAnchor->Position() + _restOffset;
    _restRotation = _restAnchor->Rotation();
    for (size_t i = 1; i < _sourceBones.size(); ++i) {
        const Ref<Node>& source = _sourceBones[i];
        if (!source) continue;
        _restLocalPositions[i] = source->LocalPosition();
        _restLocalRotations[i] = source->LocalRotation();
        _restLocalScales[i] = source->LocalScale();
    }
}

void MultiplayerGhost::ApplyRestPose() {
    if (_restLocalPositions.empty()) return;
    // Running animators would write over the bones set below.
    SetAnimating(false);
    for (size_t i = 1; i < _bones.size() && i < _restLocalPositions.size(); ++i) {
        if (!_bones[i]) continue;
        Node& bone = *_bones[i];
        bone.SetLocalPosition(_restLocalPositions[i]);
        bone.SetLocalRotation(_restLocalRotations[i]);
        bone.SetLocalScale(_restLocalScales[i]);
    }
    for (size_t i = 0; i < _skins.size() && i < _restWeights.size(); ++i) {
        const std::vector<float>& weights = _restWeights[i];
        // Weights are restored only if the mesh still has as many blend shapes as when they were
        // read.
        if (!_skins[i] || weights.empty() || _skins[i]->BlendShapeCount() != static_cast<int>(weights.size())) continue;
        for (size_t shape = 0; shape < weights.size(); ++shape)
            _skins[i]->SetBlendShapeWeight(static_cast<int>(shape), weights[shape]);
    }
}

void MultiplayerGhost::HoldSpinners() {
    if (_restLocalRotations.empty()) return;
    // Needed on every resting frame: once the anchor is gone the rest pose is applied only once,
    // while the spinners' own components keep running. Index 0, the root, is left to Show.
    for (const int bone : _spinnerBones)
        if (bone > 0 && static_cast<size_t>(bone) < _bones.size() && _bones[bone])
            _bones[bone]->SetLocalRotation(_restLocalRotations[bone]);
}

// ---- Per frame ------------------------------------------------------------------------------------------------------

void MultiplayerGhost::LateUpdate() {
    const std::optional<float> clock = _clock ? _clock() : std::nullopt;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    bool flying = false;
    // With a clock of 2.00 the poses are read at 1.85. Without a clock, or before a pose can be
    // evaluated, the ghost counts as not flying and falls through to its rest.
    const bool posed = _visual && clock && _poses.TryEvaluate(*clock - InterpolationDelay, position, rotation, flying);
    _isFlying = posed && flying;
    SetSolid(!_isFlying);

    if (_isFlying) {
        // True only on the first flying frame after a rest, so the animators are switched back on
        // once per flight.
        if (_posed) {
            SetAnimating(true);
            _posed = false;
        }
        Show(position, rotation);
        return;
    }
    if (!_hasRest || !_visual) {
        SetShown(false);
        return;
    }
    if (_restAnchor && clock && *clock >= 0) {
        // The race is on: from now on the ghost keeps the seat and pose it last had.
        _restAnchor = nullptr;
        _sourceBones.clear();
    }
    if (_restAnchor) {
        KeepRest();
        ApplyRestPose();
    } else if (!_posed) {
        // Without an anchor the stored pose no longer changes, so it is applied once after a
        // flight and then left alone.
        ApplyRestPose();
    }
    _posed = true;
    HoldSpinners();
    Show(_restPosition, _restRotation);
}

void MultiplayerGhost::Show(Vector3 position, Quaternion rotation) {
    SetShown(true);
    _visual->SetPositionAndRotation(position, rotation);
    // The label is placed in world space and is not a child of the visual, so it stays straight
    // above the pig and does not tilt with it.
    if (_label) _label->SetPosition(position + Vector3(0, LabelHeight, 0));
}

void MultiplayerGhost::OnDestroy() {
    for (const Ref<Node>& spinner : _spinners)
        if (spinner) Tweens::Kill(*spinner);
    _materials.clear();
}

} // namespace Vostrelin
