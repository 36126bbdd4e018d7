/*
 * Drives a pig without a player's hand on it, either as a race bot or along a script.
 * ConfigureAsRaceBot cuts the pig off from the player's services and gives it its own config,
 * input and random generator. A bot then flies either through PlaceForBotLaunch followed by
 * LaunchBot, or through ResumeBotFlight, which does the placing itself and joins a flight already
 * under way. FlyScripted, KnockOffWingsScripted and the clip methods instead move or pose the pig
 * directly.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/flight/body/PigAnimator.h"
#include "game/flight/body/PigPartsHolder.h"
#include "game/flight/body/wings/PigWing.h"
#include "game/flight/body/wings/SimpleRigidbodyPigHitPart.h"
#include "game/flight/bonus/PigNearCrashDetector.h"

namespace Vostrelin {

void PigController::ConfigureAsRaceBot(std::shared_ptr<PigFlightRuntimeConfig> config,
                                       std::set<UpgradeEffectType> effects, Asset<PigFlightConfig> baseConfig,
                                       std::shared_ptr<IPigInputSource> input) {
    // The subscription has to go while the pointer is still at hand, so that later upgrades of the
    // player do not reach the bot.
    if (_upgradeController) _upgradeController->OnPigRuntimeConfigUpdated.Unsubscribe(this);
    _upgradeController = nullptr;
    _cameraController = nullptr;
    _textRecord = {};
    SetJoystick({});
    SetBuffService(nullptr);
    // Only the player's near misses earn coins. A bot's sphere would be carried through the physics world in every
    // step, and meet every obstacle that it passes, for nobody.
    if (_nearCrashDetector) _nearCrashDetector->GetNode().SetActive(false);

    _botEffects = std::move(effects);
    // A bot that is configured again keeps the generator it has, and a null baseConfig keeps the
    // current one.
    if (!_botRandom) _botRandom.emplace();
    _config = std::move(config);
    if (baseConfig) _baseConfig = std::move(baseConfig);
    SetInputSource(input ? std::move(input) : NoInput::Instance());
    ClearBodyDamping();
}

// A part of a bot draws from that bot's own generator, so draws made elsewhere do not shift its
// seeded sequence. Parts of other pigs, or of none, share the common one.
RandomGenerator& PigController::RandomOf(const Node& part) {
    PigController* pig = part.GetInParent<PigController>();
    return pig && pig->_botRandom ? *pig->_botRandom : Random::Shared();
}

void PigController::PlaceForBotLaunch(Vector3 position, Quaternion rotation) {
    ClearFlight();
    _wasBossHit = false;
    GetNode().SetPositionAndRotation(position, rotation);
    _pigPartsHolder->ToggleRagdoll(*_rb, false);
    _pigPartsHolder->ResetWings();
    RestartAnimator();
}

void PigController::LaunchBot(Vector3 direction, float pull01, int seed) {
    constexpr float ShortestDirectionSquared = 1e-4f;
    // A direction shorter than 0.01 is refused, since normalizing it would give no dependable
    // heading.
    if (!_config || SqrLength(direction) < ShortestDirectionSquared) return;
    // The same seed gives every device the same wobble; each phase lies in [0, MaxChaosPhase).
    RandomGenerator random(static_cast<uint64_t>(seed));
    const auto phase01 = [&random] { return static_cast<float>(random.NextDouble()); };
    const Vector3 chaos{phase01(), phase01(), phase01()};
    // The generator is stored after the three draws, so the bot's later numbers continue from the
    // fourth. Another draw before this line would change everything that follows for the same
    // seed.
    _botRandom = random;
    Launch(Normalized(direction), Clamp01(pull01), 1, chaos * MaxChaosPhase);
}

void PigController::ResumeBotFlight(Vector3 position, Quaternion rotation, Vector3 velocity, float secondsSinceLaunch) {
    constexpr float PastLaunchGraceSeconds = 0.5f;
    if (!_config) return;
    PlaceForBotLaunch(position, rotation);
    _flight.idle = false;
    // The launch is dated back far enough that the lift delay and the half second of grace are
    // both over. With 0.2 seconds since launch and a lift delay of 0.3, it is set 0.5 seconds
    // back.
    _flight.launchTime = Time::Now() - std::max({secondsSinceLaunch, _config->liftDelay, PastLaunchGraceSeconds});
    _launchPull01 = 1;
    _steering.BeginFlight();

    _rb->SetKinematic(false);
    SetBodyInterpolation(true);
    _rb->SetVelocity(velocity);
    TriggerFlightAnimation();
    _pigPartsHolder->ActivateTrails();
    OnLaunch.Raise();
}

void PigController::FlyScripted(Vector3 target, float rollDeg) {
    constexpr float TurnRate = 10;
    const float dt = Time::FixedDeltaTime();
    // This is the speed that covers the whole gap in one fixed step: 0.1 units at a step of 0.02
    // seconds gives 5 units a second. It therefore needs a new target every physics step, or the
    // pig flies on past the old one.
    const Vector3 velocity = (target - _rb->Position()) / dt;
    _rb->SetVelocity(velocity);
    _rb->SetAngularVelocity(VectorZero);
    // Below 1 unit a second the direction of travel is too unsteady to steer by, so the pig keeps
    // its rotation.
    if (Length(velocity) > 1)
        _rb->MoveRotation(Slerp(_rb->Rotation(), LookRotation(velocity), DampFactor(TurnRate, dt)));
    ShowRollAndSpeed(rollDeg, Length(velocity), dt);
}

void PigController::KnockOffWingsScripted() {
    constexpr float KeptShare = 0.3f, UpwardSpeed = 6, OutwardSpeed = 12, Spin = 15;
    // The velocity is read before the body turns kinematic, because the torn wings inherit a share
    // of it.
    const Vector3 velocity = _rb->Velocity();
    _pigAnimator->TriggerFall(Velocity());
    _rb->SetKinematic(true);
    SetBodyInterpolation(false);
    LevelVisualRoll();
    StopFlying();
    _pigPartsHolder->HitWings();

    for (PigWing* wing : {_currentWingLeft.Get(), _currentWingRight.Get()}) {
        auto* part = wing ? dynamic_cast<SimpleRigidbodyPigHitPart*>(&wing->HitPart()) : nullptr;
        if (!part) continue;
        const Vector3 outward = Normalized(part->GetNode().Position() - GetNode().Position());
        // With the pig at 20 units a second, a wing keeps 6 of them along the flight, gains 6
        // upwards and flies 12 away from the body.
        part->Rigidbody().SetVelocity(velocity * KeptShare + Axis::Up * UpwardSpeed + outward * OutwardSpeed);
        part->Rigidbody().SetAngularVelocity(RandomOf(GetNode()).InsideUnitSphere() * Spin);
    }

    ClearWindZones();
    ShakeCamera(2);
    PlayHitSounds();
}

void PigController::PlayScriptedClip(Asset<AnimationClip> clip) {
    // The running clip stops even when the new one is null, so passing null just ends it.
    StopScriptedClip();
    if (clip && _pigAnimator && _pigAnimator->Animator()) _pigAnimator->Animator()->PlayClip(std::move(clip));
}

void PigController::StopScriptedClip() {
    if (_pigAnimator && _pigAnimator->Animator()) _pigAnimator->Animator()->StopClip();
}

} // namespace Vostrelin
