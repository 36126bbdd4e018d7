/*
 * Ties the pig's rigid body to its looks, sound, camera anchors and upgrade config. Update and
 * LateUpdate refresh what is seen and heard, with one path for the player's pig and another for
 * race bots. A config arrives through ApplyCFG or the upgrade controller's event, and both ways
 * end in OnRuntimeConfigUpdated, which applies the boosters once for each config object. A buff
 * that starts or ends asks for a new config through RebuildBoostedConfig. The buff and nitro
 * services are set from outside, may be null and can be replaced.
 */
#include "game/flight/PigController.h"

#include "engine/animation/ClipDriver.h"
#include "engine/audio/Audio.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/cameras/CameraController.h"
#include "game/chests/BuffService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/body/PigAnimator.h"
#include "game/flight/body/PigPartsHolder.h"
#include "game/flight/body/effects/PigParticlesBoost.h"
#include "game/flight/body/effects/PigRubyPlusOneAnimation.h"
#include "game/flight/body/effects/PigShakeBoost.h"
#include "game/flight/body/wings/FlapsRotation.h"
#include "game/flight/bonus/PigNearCrashDetector.h"
#include "game/flight/model/FlightModel.h"
#include "game/flight/nitro/NitroService.h"
#include "game/flight/sled/SledReferences.h"
#include "game/hazards/craters/TerrainCrater.h"

namespace Vostrelin {
namespace {

/// Wider than a pig with its wings spread, and than a frame's travel at top speed.
constexpr float BotReachMetres = 6;

} // namespace

REGISTER_COMPONENT(PigController);

void PigController::Describe(Fields& f) {
    f("_rb", _rb);
    f.Optional("_visualRoot", _visualRoot);
    f("_skinsRoot", _skinsRoot);
    f("_nearCrashDetector", _nearCrashDetector);
    f("_pigShakeBoost", _pigShakeBoost);
    f("_terrainCrater", _terrainCrater);
    f.Optional("_pigAnimationRuby", _pigAnimationRuby);
    f.Optional("_dustParticles", _dustParticles);
    f("_particleSystemFinish", _particleSystemFinish);
    _tuning.Describe(f);
    _sledRide.Describe(f);
}

void PigController::OnCreate() {
    _startPosition = GetNode().Position();
    _startRotation = GetNode().Rotation();
    _rb->SetUseGravity(false);
    ClearBodyDamping();
}

/// The flight model is the only drag the pig feels.
void PigController::ClearBodyDamping() const {
    _rb->SetLinearDamping(0);
    _rb->SetAngularDamping(0);
}

void PigController::Update() {
    UpdateRecovery();
    _anchors.UpdateCameraAnchor(GetNode(), CrashedBody().Get());
    // Rendering::Settings() holds one blur for the picture, so a bot that set it would overwrite
    // the player's.
    if (!IsRaceBot())
        UpdateSpeedEffects();
    else
        UpdateBotPosing();
    if (!_flight.active) return;
    for (const Ref<FlapsRotation>& flap : _flaps)
        if (flap) flap->SetInput(_steering.Stick().y);
}

std::optional<Bounds> PigController::BotReach() const {
    // A limp body's bones go where the physics takes them; the pieces that a pig sheds leave its node.
    if (CrashedBody()) return std::nullopt;
    return Bounds{GetNode().Position(), Vector3(BotReachMetres)};
}

void PigController::UpdateBotPosing() {
    const Camera* camera = Camera::Main();
    // Without a main camera a shown bot counts as seen, so it is posed rather than left frozen.
    const bool seen =
        _bodyShown &&
        (!camera || ViewVolume(camera->GetView()).Intersects(Bounds{GetNode().Position(), Vector3(BotReachMetres)}));
    // Stores the new state and compares the old one, so the search through the children runs only
    // when the bot comes into view or leaves it.
    if (std::exchange(_botPosed, seen) == seen) return;
    // Inactive drivers are included, so one that is switched on later already has the right
    // setting.
    for (ClipDriver* driver : GetNode().GetAllInChildren<ClipDriver>(Search::IncludeInactive))
        driver->posesNodes = seen;
    SetBodyInterpolation(_interpolationWanted);
}

void PigController::SetBodyInterpolation(bool interpolates) {
    // Between the steps, a bot out of sight stays where its last step left it: each move of its node would re-pose
    // all below it, for a picture that nobody sees.
    _interpolationWanted = interpolates;
    // The wish is kept while the bot is out of sight: true with _botPosed false gives no
    // interpolation, and UpdateBotPosing turns it on when the bot is seen again.
    if (_rb) _rb->SetInterpolation(interpolates && _botPosed);
}

void PigController::LateUpdate() {
    if (_pigPartsHolder) _pigPartsHolder->ApplyBlend();
    _anchors.UpdateBodyAnchor(GetNode(), CrashedBody().Get());
}

void PigController::OnDestroy() {
    CancelFinishFlow();
    _dustCts.Cancel();
    _flightSound.Stop();
    _anchors.Destroy();
}

void PigController::SetBuffService(BuffService* buffs) {
    // The old service is left first, so being given the same one twice does not double the
    // handlers.
    if (_buffService) {
        _buffService->OnBuffActivated.Unsubscribe(this);
        _buffService->OnBuffDeactivated.Unsubscribe(this);
    }
    _buffService = buffs;
    if (!buffs) return;
    buffs->OnBuffActivated.Subscribe(this, &PigController::OnBuffTypeActivated);
    // The end of a buff needs no nitro branch: OnRuntimeConfigUpdated asks the service whether
    // NitroPower is still active.
    buffs->OnBuffDeactivated.Subscribe(this, [this](BuffType) { RebuildBoostedConfig(); });
}

void PigController::OnBuffTypeActivated(BuffType type) {
    if (type == BuffType::BetterFly) ApplyBetterFlyWingScale();
    if (type == BuffType::NitroPower && _pigParticlesBoost) _pigParticlesBoost->SetNitroPowerBuff(true);
    RebuildBoostedConfig();
}

void PigController::RebuildBoostedConfig() {
    // The boosters are multiplied into a config once, when it arrives: a booster that starts or ends needs a new one.
    if (_upgradeController && !IsRaceBot() && _upgradeController->CurrentPigRuntime())
        _upgradeController->ApplyAllUpgradesToRuntime();
}

void PigController::SetNitroService(NitroService* nitro) {
    if (_nitroService) _nitroService->OnChargesChanged.Unsubscribe(this);
    _nitroService = nitro;
    if (nitro) nitro->OnChargesChanged.Subscribe(this, [this] { RefreshNitroVisual(); });
    // The event reports later changes only, so the present state is shown at once, for a null
    // service too.
    RefreshNitroVisual();
}

void PigController::SetupSledSurface(Ref<TerrainSurfaceDetector> detector,
                                     std::vector<Asset<SurfaceProfile>> profiles) {
    _sledRide.SetSurfaces(std::move(detector), std::move(profiles));
}

void PigController::SetSledReferences(Ref<SledReferences> sled) {
    _sledReferences = sled;
    _sledRoot = sled ? sled->SledTransform().Parent() : nullptr;
    // The sled can arrive after the idle pose was chosen, so a wingless pig picks its pose again.
    if (NoWings() && _flight.idle) TriggerIdleAnimation();
}

void PigController::SetTextRecord(Ref<TextRecord> label, float distanceMultiplier) {
    _textRecord = std::move(label);
    _distanceMultiplier = distanceMultiplier;
}

void PigController::ApplyCFG() {
    if (!_upgradeController || IsRaceBot()) return;
    _upgradeController->OnPigRuntimeConfigUpdated.Subscribe(this, &PigController::OnRuntimeConfigUpdated);
    _upgradeController->RegisterPig(*this);
    // A config built before this subscription is not announced again by subscribing, so it is
    // handed over here. Without one, the parts are still checked.
    if (const auto& config = _upgradeController->CurrentPigRuntime())
        OnRuntimeConfigUpdated(config);
    else
        CheckParts(true);
}

void PigController::OnRuntimeConfigUpdated(const std::shared_ptr<PigFlightRuntimeConfig>& config) {
    _config = config;
    // The boosters multiply into the shared object, so a second pass over it would count them
    // twice: a factor of 1.2 would become 1.44. The weak pointer recognises the same object
    // without keeping an old config alive.
    if (_buffService && _boostedConfig.lock() != config) {
        _boostedConfig = config;
        _buffService->ApplyToConfig(*config);
    }
    if (_pigParticlesBoost)
        _pigParticlesBoost->SetNitroPowerBuff(_buffService && _buffService->IsBuffTypeActive(BuffType::NitroPower));
    ClearBodyDamping();
    CheckParts(true);
}

float PigController::Velocity() const {
    // Only the speed along the nose counts: 50 at 60 degrees off the nose gives 25, and moving
    // backwards gives 0.
    return std::max(0.0f, Dot(VelocityVector(), Nose()));
}

Vector3 PigController::VelocityVector() const {
    return _rb->Velocity();
}

Vector3 PigController::Nose() const {
    return _rb->Rotation() * Axis::Forward;
}

float PigController::PitchElevationDeg() const {
    return FlightModel::Elevation(_rb->Rotation());
}

/// The blur, and the rush of the air.
void PigController::UpdateSpeedEffects() {
    constexpr float MaxFlightSpeed = 250;
    constexpr float FadeSeconds = 0.3f;
    const float speed01 = Clamp01(Velocity() / MaxFlightSpeed);
    Rendering::Settings().speedBlur = speed01;

    // The handle is swapped for an empty one as the loop fades, so the next flight finds nothing
    // playing and starts its own loop.
    if (!CanCrash() || !_baseConfig) return std::exchange(_flightSound, {}).Stop(FadeSeconds);
    if (!_flightSound.IsPlaying()) _flightSound = Audio::Loop(_baseConfig->flightSound, 0);
    // The volume is full from half of MaxFlightSpeed on: at 62.5 the volume is 0.5 and the pitch
    // 1.0, at 125 they are 1 and 1.2.
    _flightSound.SetVolume(Clamp01(2 * speed01));
    _flightSound.SetPitch(Lerp(0.8f, 1.6f, speed01));
}

void PigController::TriggerIdleAnimation() {
    if (!_pigAnimator) return;
    if (NoWings())
        _pigAnimator->TriggerSitHold();
    else
        _pigAnimator->TriggerIdle();
}

void PigController::TriggerFlightAnimation() {
    if (NoWings())
        _pigAnimator->TriggerSitHold();
    else
        _pigAnimator->TriggerFlight();
}

void PigController::PlaySound(std::string_view sound) const {
    if (!IsRaceBot()) Audio::Play(sound);
}

void PigController::PlayPlusOneAnimation(const Sprite& icon) const {
    if (_pigAnimationRuby) _pigAnimationRuby->Play(icon);
}

void PigController::PlayLandSound() const {
    if (_baseConfig) PlaySound(_baseConfig->landSound);
}

void PigController::PlayHaptic() const {
    if (!IsRaceBot()) Haptics::Play(HapticPreset::LightImpact);
}

void PigController::ShakeCamera(float strength) const {
    if (_cameraController) _cameraController->ShakeCamera(strength);
}

// The ground flag is cleared even when no sled or camera is set.
void PigController::StopSledEffects() {
    _flight.sledOnGround = false;
    if (_sledReferences) _sledReferences->StopAll();
    if (_cameraController) _cameraController->StopSledShake();
}

} // namespace Vostrelin
