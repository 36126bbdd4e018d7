/*
 * Stages the giant as a puppet, has it throw a carrot in slow motion, and sends the carrot to
 * where the rail will have brought the pig. PlayGiantSceneAsync sets the order: cut to the giant,
 * throw, freeze the pig's offset, predict, let fly; the carrot is still on its way when the view
 * returns to the game. `_carrot` links the steps, and each of them copes with its absence.
 * `_glance` is fixed at the start of the carrot's flight and used by DropCarrot after the hit.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "game/hazards/giant/Giant.h"
#include "game/hazards/giant/steps/ThrowAttackStep.h"
#include "game/levels/LevelHolder.h"
#include "game/tutorial/lessons/FirstFlightConfig.h"
#include "game/tutorial/lessons/FirstFlightTutorial.h"

namespace Vostrelin {
namespace {

constexpr float ThrowTimeoutSeconds = 3;
constexpr float CarrotSeenSeconds = 0.2f;
constexpr float PigSnout = 1.5f;
constexpr float CarrotGlanceSpeed = 35;

/// Those of the giant's first throw; without one, the defaults, which name no projectile.
ThrowAttackStepSettings FindThrowSettings(const Giant& giant) {
    if (giant.AiSettings())
        for (const auto& step : giant.AiSettings()->steps)
            if (const auto* settings = dynamic_cast<const ThrowAttackStepSettings*>(step.get())) return *settings;
    return {};
}

/// How far the carrot's tip lies ahead of its origin.
float Reach(const Node& carrot, Vector3 direction) {
    // Measured from the corners of the mesh's box as they stand now, so the carrot must already
    // have its flight rotation. Zero without a mesh.
    float reach = 0;
    if (const auto* mesh = carrot.GetInChildren<MeshRenderer>())
        for (const Vector3& corner : mesh->LocalBounds().Corners())
            reach = std::max(reach, Dot(mesh->GetNode().TransformPoint(corner) - carrot.Position(), direction));
    return reach;
}

/// Physics keeps its rate for each real second. Both are put back when the result goes out of scope.
[[nodiscard]] auto SlowDown(float scale) {
    const float step = Time::FixedDeltaTime();
    Time::SetScale(scale);
    // At a scale of 0.25, a step of 0.02 becomes 0.005 game seconds, which still makes 50 steps in
    // a real second.
    Time::SetFixedDeltaTime(step * scale);
    return ScopeExit([step] {
        Time::SetScale(1);
        Time::SetFixedDeltaTime(step);
    });
}

} // namespace

void FirstFlightTutorial::StageBoss() const {
    constexpr float Above = 1000, Depth = 3000, Settle = 100;
    _boss->SetPuppet(true);
    _boss->SnapToStartPose();
    // A position of zero counts as not set: the giant stays in its start pose, as it does when no
    // ground is found below.
    if (Approximately(_config.bossPosition, VectorZero)) return;
    const auto ground = Physics::Raycast(_config.bossPosition + Axis::Up * Above, Axis::Down, Depth,
                                         {LayerMask::Named("Ground"), Triggers::Ignore});
    if (!ground) return;
    _boss->Teleport(ground->point, LookRotation(Flat(_level->Slingshot()->GetNode().Position() - ground->point)));
    if (auto* body = _boss->GetNode().Get<CharacterController>(); body && body->IsEnabled())
        body->Move(Axis::Down * Settle);
}

void FirstFlightTutorial::ReleaseBoss() const {
    _boss->SnapToStartPose();
    _boss->SetPuppet(false);
}

Task<> FirstFlightTutorial::PlayGiantSceneAsync(CancellationToken ct) {
    // Declared outside the block because the flight outlasts the slow motion.
    Task<> carrotFlight;
    {
        const auto slowMotion = SlowDown(_config.slowMotion);
        const Vector3 feet = _boss->GetNode().Position();
        const Quaternion facingPig = LookRotation(Flat(_pig->GetNode().Position() - feet));
        co_await CutToAsync(Aim(feet + facingPig * _config.bossCamOffset, feet + Axis::Up * _config.bossLookHeight));
        // Counted in real seconds, as the slow motion would stretch game time.
        const float shotEnd = Time::UnscaledNow() + _config.bossShotSeconds;
        co_await ThrowCarrotAsync(ct);

        // From here on the pig's path is known, so the carrot cannot miss.
        _offsetFrozen = true;
        // Steer no longer runs to bring this down, and the pig's bank follows it, so the pig would
        // stay tilted.
        _offsetVelocity = {0, 0};
        // The frozen flag also holds `_speed`, on which the prediction rests.
        carrotFlight = FlyCarrotAsync(PredictPig(_config.carrotFlightSeconds), ct);
        // With a shot of 3 seconds and a throw that took 2.5, the view stays for another 0.5.
        // After a throw of 3.4 it still stays for CarrotSeenSeconds.
        co_await DelayRealtime(std::max(shotEnd - Time::UnscaledNow(), CarrotSeenSeconds), ct);
    }
    co_await CutToAsync(std::nullopt);
    co_await carrotFlight;
}

Task<> FirstFlightTutorial::ThrowCarrotAsync(CancellationToken ct) {
    const CompletionSource<> thrown;
    // Subscribed before the trigger is set, so that no event of this throw is missed.
    _boss->AnimationEventTriggered.Subscribe(this, [this, thrown](AnimationEventType event) {
        if (event == AnimationEventType::SpawnProjectile) SpawnCarrot();
        if (event == AnimationEventType::LaunchProjectile) thrown.TrySetResult();
    });
    _boss->FacePig();
    _boss->SetWalking(false);
    _boss->GetAnimator().SetTrigger(FindThrowSettings(*_boss)._attackTrigger);
    co_await WaitUntilOrTimeout([thrown] { return thrown.IsDone(); }, ThrowTimeoutSeconds, ct);
    _boss->AnimationEventTriggered.Unsubscribe(this);

    // Does nothing when the event has already made the carrot; it makes up for an animation that
    // timed out without one.
    SpawnCarrot();
    // Off the giant, whose movement would otherwise carry it along.
    if (_carrot) _carrot->SetParent(nullptr);
    _boss->ShowFakeProjectile(false);
}

void FirstFlightTutorial::SpawnCarrot() {
    const Template source = FindThrowSettings(*_boss)._projectileTemplate;
    if (_carrot || !source || !_boss->ProjectileSpawnPoint()) return;
    _carrot = Instantiate(source, _boss->ProjectileSpawnPoint());
    _carrot->SetLocalPosition(VectorZero);
    _carrot->SetLocalRotation(NoRotation);
}

Task<> FirstFlightTutorial::FlyCarrotAsync(FirstFlightRail::Place target, CancellationToken ct) {
    const float seconds = _config.carrotFlightSeconds;
    // Without a carrot the hit keeps its timing.
    if (!_carrot) co_return co_await Delay(seconds, ct);
    const Vector3 from = _carrot->Position();
    const Vector3 side = Right(target.tangent);
    // The carrot bounces off to the side it came from: thrown from the pig's right, it leaves to
    // the right.
    _glance = side * Sign(Dot(from - target.point, side)) * CarrotGlanceSpeed;

    const Vector3 snout = target.point + target.tangent * PigSnout;
    const Vector3 direction = Normalized(snout - from);
    _carrot->SetRotation(LookRotation(direction) * Euler(FindThrowSettings(*_boss)._rotationOffset));
    // The origin stops short so that the tip meets the snout: with 40 to go and a reach of 2, it
    // ends after 38. The minimum keeps a very near carrot from being sent backwards.
    const Vector3 to = snout - direction * std::min(Reach(*_carrot, direction), Distance(from, snout));
    for (float t = 0; t < seconds;) {
        co_await AfterLateUpdate(ct);
        t += Time::DeltaTime();
        _carrot->SetPosition(Lerp(from, to, t / seconds));
    }
}

void FirstFlightTutorial::DropCarrot() const {
    constexpr float Toss = 5, Spin = 2, LifeSeconds = 3;
    if (!_carrot) return;
    if (auto* body = _carrot->GetInChildren<RigidBody>()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
        // The random part is at most 1 long, so the toss adds between 0 and 10 upwards and never
        // points down.
        body->SetVelocity(_glance + (Axis::Up + Random::InsideUnitSphere()) * Toss);
        body->SetAngularVelocity(Random::InsideUnitSphere() * Spin);
    }
    _carrot->Destroy(LifeSeconds);
}

} // namespace Vostrelin
