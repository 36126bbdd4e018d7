/*
 * Dresses the pig: hangs a skin, wings, helmet, shoes and sled on it and shows the parts that the
 * upgrades or a bot's effect set grant. ApplySkin has to come first, because the spawning methods
 * find their mounts through _skinReferences and do nothing without it. Worn parts are recorded in
 * _outfit, wings also pass through BindWings, and CheckParts then settles visibility, variants and
 * colliders. The wing flags it leaves in _parts are read by the flight physics.
 */
#include "engine/animation/Tweens.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/cameras/CameraController.h"
#include "game/chests/BuffService.h"
#include "game/common/scene/TransformExtensions.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/flight/body/PigAnimator.h"
#include "game/flight/body/PigPartsHolder.h"
#include "game/flight/body/effects/PigParticlesBoost.h"
#include "game/flight/body/outfit/HelmetsReferences.h"
#include "game/flight/body/outfit/PigAttachmentSpawner.h"
#include "game/flight/body/outfit/ShoeReferences.h"
#include "game/flight/body/wings/FlapsRotation.h"
#include "game/flight/body/wings/PigWing.h"
#include "game/flight/body/wings/SpeedRotation.h"
#include "game/flight/body/wings/WingsReferences.h"
#include "game/flight/bonus/WindBoost.h"
#include "game/flight/nitro/NitroService.h"
#include "game/flight/sled/SledReferences.h"
#include "game/hazards/craters/TerrainCrater.h"
#include "game/swag/skins/SkinConfig.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {
namespace {

constexpr float HeroicMoveInSeconds = 1;
constexpr float HeroicMoveOutSeconds = 0.6f;
constexpr float HeroicMoveHoldSeconds = 1;
constexpr float DefaultBetterFlyWingScale = 1.3f;
constexpr float WingGrowthSeconds = 0.5f;

/// Destruction waits for the end of the frame; until then, what was taken off must neither show nor collide.
void TakeOff(Node& worn) {
    worn.SetActive(false);
    worn.Destroy();
}

// A null mount is accepted because ClearLevelWings and ClearSled pass theirs on unchecked.
void ClearMount(const Ref<Node>& mount) {
    if (!mount) return;
    for (const Ref<Node>& worn : mount->Children())
        TakeOff(*worn);
}

// Null parts are skipped, so callers can pass slots of the outfit that are empty.
template <class Part>
void Show(const Ref<Part>& part, bool shown) {
    if (part) part->GetNode().SetActive(shown);
}

template <class Part>
void Show(const std::vector<Ref<Part>>& parts, bool shown) {
    for (const Ref<Part>& part : parts)
        Show(part, shown);
}

} // namespace

// The given skin may already hang under _skinsRoot; it is spared while its siblings are taken off.
// Everything cached from the previous skin is then replaced, and the pig is left upright, with
// ragdoll off and a fresh animator.
void PigController::ApplySkin(SkinReferences& refs, const SkinConfig& skinConfig) {
    Node& skin = refs.GetNode();
    for (const Ref<Node>& old : _skinsRoot->Children())
        if (old != &skin) TakeOff(*old);
    // Must run before _pigPartsHolder is replaced below: the old holder is told to forget its
    // wings, and the old wings' hit events are unsubscribed while _currentWingLeft and
    // _currentWingRight still point at them.
    BindWings({});
    // Also drops the forced wing variant and the last idle pose, so neither carries over to the
    // new skin.
    _outfit = {};
    _sledReferences = {};

    _skinReferences = refs;
    // Stored before RestoreSkinLocalPose, which reads it here and again on each slingshot
    // placement and reset.
    _skinLocalPosition = skinConfig.skinPosition;
    skin.SetParent(_skinsRoot, Keep::LocalPose);
    RestoreSkinLocalPose();

    _pigAnimator = refs.PigAnimator();
    _pigAnimator->SetPigController(*this);
    _pigPartsHolder = refs.PigPartsHolder();
    _pigParticlesBoost = refs.PigParticlesBoost();
    _wingsRoot = refs.WingsRoot();
    _headTransform = refs.HeadTransform();
    _pigButt = refs.PigButt();

    _pigPartsHolder->ToggleRagdoll(*_rb, false);
    CancelStandUp();
    _pigAnimator->ResetAnimator();
    ResetAnimatorHandoffState();
    // The boost holder belongs to the new skin, so its visibility has to be set again from the
    // current charges.
    RefreshNitroVisual();
    Log::Info("[PigController] Skin applied.");
}

// The template is checked through its prototype before anything is removed, so a template without
// WingsReferences or without a matching mount leaves the present wings on. The forced variant is
// dropped even then.
void PigController::SpawnLevelWings(const Template& wings) {
    // A negative index means no forced variant; RefreshWingVariants then uses the level from the
    // config.
    _outfit.wingVariantOverride = -1;
    if (!wings || !_skinReferences) return;
    const auto* prototype = wings.Prototype().Get<WingsReferences>();
    if (!prototype) return Log::Warning("[PigController] Wings template '{}' has no WingsReferences.", wings.Path());

    const Ref<Node> mount = _skinReferences->GetWingPositionByTag(prototype->WingType());
    if (!mount) return Log::Warning("[PigController] The skin has no mount for '{}' wings.", prototype->WingType());

    // The old wings may hang on another mount than the one for the new type, where ClearMount on
    // the new mount would not reach them.
    if (_outfit.wings) TakeOff(_outfit.wings->GetNode());
    _wingsRoot = mount;
    ClearMount(_wingsRoot);
    // Binding comes before CheckParts, which shows and hides wing parts through the references set
    // here.
    BindWings(PigAttachmentSpawner::Spawn(_wingsRoot, wings)->Require<WingsReferences>());
    CheckParts(false);
    // The buff scales the wings' own node, so a buff that is already running has to be applied
    // again to the new one.
    if (_buffService && _buffService->IsBuffTypeActive(BuffType::BetterFly)) ApplyBetterFlyWingScale();
}

void PigController::ClearLevelWings() {
    _outfit.wingVariantOverride = -1;
    ClearMount(_wingsRoot);
    BindWings({});
    CheckParts(false);
}

// Pass an empty reference to unbind. Left and right wings count only as a pair: if one is missing,
// both current wings and the holder's wings become null, while flaps, propellers and the other
// attachments stay in use.
void PigController::BindWings(Ref<WingsReferences> wings) {
    // Runs before the references are overwritten; otherwise the old wings would go on reporting
    // hits to this pig. Binding the same wings twice also ends up with one subscription.
    for (const Ref<PigWing>& old : {_currentWingLeft, _currentWingRight})
        if (old) old->HitPart().OnObstacleHit.Unsubscribe(this);
    _outfit.wings = wings;
    _flaps = wings ? wings->Flaps() : std::vector<Ref<FlapsRotation>>();

    const bool isPair = wings && wings->PigWingLeft() && wings->PigWingRight();
    _currentWingLeft = isPair ? wings->PigWingLeft() : nullptr;
    _currentWingRight = isPair ? wings->PigWingRight() : nullptr;
    // There is no holder until the first skin is applied, and ApplySkin calls this method before
    // setting it.
    if (_pigPartsHolder) _pigPartsHolder->SetWings(isPair ? wings : nullptr);
    if (!wings) return;

    for (const Ref<PigWing>& wing : {_currentWingLeft, _currentWingRight}) {
        if (!wing) continue;
        wing->SetPigController(*this);
        wing->HitPart().OnObstacleHit.Subscribe(this, &PigController::OnWingHit);
    }
    for (const auto* spinners : {&wings->Propellers(), &wings->SpeedRotationsSimple()})
        for (const Ref<SpeedRotation>& spinner : *spinners)
            spinner->SetRigidbody(_rb);
}

// The helmet's type selects the mount on the skin. If spawning yields nothing, the slot becomes
// null, which the later steps skip. CheckParts decides whether the new helmet shows and which
// variant it has.
void PigController::SpawnHelmet(const Template& helmet) {
    if (!helmet || !_skinReferences) return;
    if (_outfit.helmet) TakeOff(_outfit.helmet->GetNode());
    const std::string& type = helmet.Prototype().Require<HelmetsReferences>().HelmetType();
    const Ref<Node> worn = PigAttachmentSpawner::Spawn(_skinReferences->GetHelmetPositionByTag(type), helmet);
    _outfit.helmet = worn ? worn->Get<HelmetsReferences>() : nullptr;
    CheckParts(false);
}

void PigController::SpawnShoes(const Template& shoe) {
    if (!shoe || !_skinReferences) return;
    // The exchange leaves the list empty at once, so the loop below fills it with new shoes alone.
    for (const Ref<ShoeReferences>& old : std::exchange(_outfit.shoes, {}))
        if (old) TakeOff(old->GetNode());
    const std::string& type = shoe.Prototype().Require<ShoeReferences>().ShoeType();
    // One shoe is spawned per mount, so a skin with four mounts for this type gets four shoes.
    for (const Ref<Node>& mount : _skinReferences->GetShoePositionsByTag(type))
        if (const Ref<Node> worn = PigAttachmentSpawner::Spawn(mount, shoe))
            _outfit.shoes.emplace_back(worn->Get<ShoeReferences>());
    CheckParts(false);
}

void PigController::SpawnSled(const Template& sled) {
    if (!sled || !_skinReferences) return;
    ClearMount(_skinReferences->SledRoot());
    SetSledReferences(Instantiate<SledReferences>(sled, _skinReferences->SledRoot()));
}

// The references are dropped even when there is no skin whose mount could be cleared.
void PigController::ClearSled() {
    if (_skinReferences) ClearMount(_skinReferences->SledRoot());
    _sledReferences = {};
    _sledRoot = {};
}

// Brings the outfit in line with the granted effects. With neither an upgrade controller nor a
// bot's effect set there is nothing to decide by, and the outfit stays as it is. Pass true to let
// the idle pose follow a change.
void PigController::CheckParts(bool triggerAnimation) {
    if (!_upgradeController && !_botEffects) return;
    RefreshPartFlags();
    // Winged flight and a sled exclude each other. The referenced sled is taken off by itself as
    // well as through its mount, and ClearSled leaves the reference empty, so the Show below then
    // does nothing.
    if (WingedFlight()) {
        if (_sledReferences) TakeOff(_sledReferences->GetNode());
        ClearSled();
    }
    Show(_sledReferences, true);
    RefreshWingVariants();
    if (_outfit.wings) _outfit.wings->ApplyAttachedColliders();
    // A pig that has lost a wing in flight must not be thrown into its idle pose.
    if (triggerAnimation && !LostWingInFlight()) TriggerIdlePoseIfChanged();
}

// The pose is remembered as the pair of wingless state and animation override. A second call with
// the same pair returns early, so repeated CheckParts calls do not restart the animation.
void PigController::TriggerIdlePoseIfChanged() {
    const std::pair pose{NoWings(), GetAnimationOverride(PigAnimationTriggerType::Idle)};
    if (!_pigAnimator || _outfit.lastTriggeredIdle == pose) return;
    _outfit.lastTriggeredIdle = pose;
    TriggerIdleAnimation();
}

// A bot's own effect set takes precedence over the upgrade controller; with neither, no effect is
// present.
bool PigController::HasPartEffect(UpgradeEffectType effect) const {
    return _botEffects ? _botEffects->contains(effect) : _upgradeController && _upgradeController->HasEffect(effect);
}

void PigController::RefreshPartFlags() {
    if (!_upgradeController && !_botEffects) return;
    using Effect = UpgradeEffectType;
    // _forceWings grants the two main wings alone; the tail, flaps and other parts still need
    // their effects.
    const bool left = _forceWings || HasPartEffect(Effect::WingLeft);
    const bool right = _forceWings || HasPartEffect(Effect::WingRight);
    // A granted wing that was lost clears the flag, but its node is still shown below, because
    // Show takes the grant and not the flag. With left granted and leftWingLost set, hasLeftWing
    // is false while the node stays active.
    _parts.hasLeftWing = left && !_parts.leftWingLost;
    _parts.hasRightWing = right && !_parts.rightWingLost;
    _parts.hasPropeller = HasPartEffect(Effect::Propeller);

    Show(_currentWingLeft, left);
    Show(_currentWingRight, right);
    Show(_outfit.helmet, HasPartEffect(Effect::Hat));
    Show(_outfit.shoes, HasPartEffect(Effect::Shoe));
    // Helmet and shoes are handled above this return because they can be worn without wings.
    if (!_outfit.wings) return;
    Show(_outfit.wings->Tail(), HasPartEffect(Effect::Tail));
    Show(_outfit.wings->Propellers(), _parts.hasPropeller);
    for (const Ref<Node>& sideWing : _outfit.wings->SideWings())
        sideWing->SetActive(HasPartEffect(Effect::SideWings));
    Show(_outfit.wings->Flaps(), HasPartEffect(Effect::Flaps));
    Show(_outfit.wings->WindBreakers(), HasPartEffect(Effect::WindBreaker));
}

void PigController::RestoreLostWings() {
    if (!LostWingInFlight()) return;
    _parts.leftWingLost = _parts.rightWingLost = false;
    RefreshPartFlags();
}

// The index is remembered because CheckParts sets the variants again; without it the next call
// would go back to wingVisualLevel.
void PigController::ApplyWingVariant(int index) {
    _outfit.wingVariantOverride = index;
    if (_outfit.wings) _outfit.wings->SetWingVariant(index);
}

void PigController::RefreshWingVariants() const {
    if (!_config) return;
    if (_outfit.wings) {
        // Zero is a valid forced variant: an override of 0 with a config level of 3 gives 0, while
        // -1 gives 3.
        const int forced = _outfit.wingVariantOverride;
        _outfit.wings->SetWingVariant(forced >= 0 ? forced : _config->wingVisualLevel);
        _outfit.wings->SetPropellerVariant(_config->propellerVisualLevel);
    }
    if (_outfit.helmet) _outfit.helmet->SetVariant(_config->helmetVisualLevel);
    for (const Ref<ShoeReferences>& shoe : _outfit.shoes)
        shoe->SetVariant(_config->shoeVisualLevel);
}

// A pig with a wing takes the override from its wings. Without wings the sled supplies one, for
// SitHold alone; in the remaining cases the result is empty.
std::string PigController::GetAnimationOverride(PigAnimationTriggerType triggerType) const {
    if (HasAtLeastOneWing()) return _outfit.wings ? _outfit.wings->GetAnimationOverride(triggerType) : "";
    const bool rides = triggerType == PigAnimationTriggerType::SitHold && _sledReferences;
    return rides ? _sledReferences->NoWingsTriggerOverride() : "";
}

void PigController::ApplyBetterFlyWingScale() {
    if (!_outfit.wings) return;
    const float scale =
        _buffService ? _buffService->Config().BetterFlyConfig.WingScaleMultiplier : DefaultBetterFlyWingScale;
    // Ends a growth still running, so that two tweens do not drive the same scale.
    Tweens::Kill(_outfit.wings->GetNode());
    Tweens::Scale(_outfit.wings->GetNode(), scale, WingGrowthSeconds).SetEase(Ease::OutBack);
}

void PigController::RefreshNitroVisual() {
    if (!_nitroService || !_skinReferences) return;
    if (const Ref<Node> holder = _skinReferences->BoostHolder()) holder->SetActive(_nitroService->Charges() > 0);
}

void PigController::EnterWindZone(WindBoost& zone) {
    // ApplyWindForce adds one push per entry, so a zone entered twice must be listed once.
    if (std::ranges::count(_activeWindZones, Ref(zone)) == 0) _activeWindZones.emplace_back(zone);
    if (_skinReferences) _skinReferences->EnableWindTrails();
    if (_outfit.wings) _outfit.wings->EnableWindTrails();
}

void PigController::ExitWindZone(WindBoost& zone) {
    // References to destroyed zones are dropped too, so a zone that vanished without an exit
    // cannot keep the trails on. With two overlapping zones, leaving one keeps the trails until
    // the other is left.
    std::erase_if(_activeWindZones, [&](const Ref<WindBoost>& active) { return !active || active == &zone; });
    if (!_activeWindZones.empty()) return;
    if (_skinReferences) _skinReferences->DisableWindTrails();
    if (_outfit.wings) _outfit.wings->DisableWindTrails();
}

void PigController::ClearWindZones() {
    // The list is emptied before the zones are told, so a call back into ExitWindZone would not
    // disturb this loop.
    for (const Ref<WindBoost>& zone : std::exchange(_activeWindZones, {}))
        if (zone) zone->ForgetPig(*this);
    if (_skinReferences) _skinReferences->ResetWindTrails();
    if (_outfit.wings) _outfit.wings->ResetWindTrails();
}

void PigController::SetLevelHolderToCraters(LevelHolder& levelHolder) const {
    _terrainCrater->SetLevelHolderToCraters(levelHolder);
}

// Uses forcedOff and leaves the nodes' active state to CheckParts. Inactive renderers are
// included, so a part hidden now still obeys when it is shown later.
void PigController::SetBodyVisible(bool visible) {
    _bodyShown = visible;
    if (IsRaceBot() && !_botMeshes) {
        _botMeshes = std::make_shared<RendererGroup>();
        _botMeshes->root = GetNode();
        // The renderers share this group, so the callback holds a reference it can test and
        // answers with no reach once the pig is gone.
        _botMeshes->reach = [pig = Ref<PigController>(this)] { return pig ? pig->BotReach() : std::nullopt; };
    }
    for (Renderer* renderer : GetNode().GetAllInChildren<Renderer>(Search::IncludeInactive)) {
        renderer->forcedOff = !visible;
        // Meshes are posed by their nodes, all near the body's; a trail's or a particle's world-space bounds are not.
        if (_botMeshes && ComponentCast<MeshRenderer>(renderer)) renderer->group = _botMeshes;
    }
}

void PigController::PlayHeroicEffect(UpgradeCategory category) {
    if (_pigAnimator) _pigAnimator->PlayUpgradeEffect(category);
    if (_cameraController)
        _cameraController->PlayHeroicMove(category, HeroicMoveInSeconds, HeroicMoveOutSeconds, HeroicMoveHoldSeconds);
    OnHeroicEffectTriggered.Raise(category);
}

} // namespace Vostrelin
