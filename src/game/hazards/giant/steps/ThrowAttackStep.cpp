/*
 * Throws projectiles at the place where the target is predicted to be, timed by events in the
 * giant's animation. ThrowOnceAsync aims, triggers the clip and waits; meanwhile OnAnimEvent
 * spawns the projectile in the hand, launches it and marks the throw finished. Launch may aim
 * again, and lifts or drops the throw where its path crosses a tailwind. A replica plays the clip
 * through PlayReplica and gets its projectile from LaunchReplica, with no part in the events.
 */
#include "game/hazards/giant/steps/ThrowAttackStep.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/flight/bonus/WindBoost.h"
#include "game/hazards/giant/Giant.h"
#include "game/hazards/giant/GiantProjectile.h"

namespace Vostrelin {
namespace {

/// Whether a carrot from `from` to `to`, with a pig's breadth about it, passes through one of the course's tailwinds.
bool CrossesTailwind(Vector3 from, Vector3 to) {
    constexpr float Breadth = 4;
    const float length = Distance(from, to);
    // Too short a path has no direction to divide out, and counts as clear.
    if (length < 0.01f) return false;
    thread_local std::vector<RaycastHit> hits;
    hits.clear();
    // The sphere's centre runs 4 past `to`, so a tailwind just behind the aim point counts as
    // well.
    Physics::SphereCastAll(from, Breadth, (to - from) / length, length + Breadth, hits,
                           {.layers = LayerMask::Named("Trigger"), .triggers = Triggers::Include});
    return std::ranges::any_of(
        hits, [](const RaycastHit& hit) { return hit.collider && hit.collider->GetNode().GetInParent<WindBoost>(); });
}

} // namespace

REGISTER_TYPE(GiantAiStepSettings, ThrowAttackStepSettings);

void ThrowAttackStepSettings::Describe(Fields& f) {
    f("_attackTrigger", _attackTrigger);
    f("_projectileTemplate", _projectileTemplate);
    f("_projectileSpeed", _projectileSpeed);
    f("_maxLifetime", _maxLifetime);
    f("_predictionTime", _predictionTime);
    f("_rotationOffset", _rotationOffset);
    f("_isPredictOnSeePig", _isPredictOnSeePig);
    f("_skipThrowZOffset", _skipThrowZOffset);
    f("_repeatWhilePigAhead", _repeatWhilePigAhead);
    f("_repeatDelay", _repeatDelay);
}

std::unique_ptr<GiantAiStep> ThrowAttackStepSettings::CreateStep() const {
    return std::make_unique<ThrowAttackStep>(*this);
}

float ThrowAttackStep::SecondsToStrike() const {
    if (!_windupSeconds) _windupSeconds = FindWindupSeconds();
    return *_windupSeconds;
}

/// The latest release over all the giant's clips.
float ThrowAttackStep::FindWindupSeconds() const {
    const Asset<AnimatorController>& controller = _giant->GetAnimator().Controller();
    if (!controller) return DefaultWindupSeconds;
    // Clips that release at 0.9 s and 1.2 s give 1.2. A release at 0 still counts as found; only
    // when there is none does the default of 1.5 s apply.
    std::optional<float> release;
    for (const auto& clip : controller->Clips())
        for (const ClipEvent& event : clip->events)
            if (event.name == Giant::ClipEventName &&
                event.intParameter == static_cast<int>(AnimationEventType::LaunchProjectile))
                release = std::max(release.value_or(0), event.time);
    return release.value_or(DefaultWindupSeconds);
}

Task<> ThrowAttackStep::ExecuteAsync(CancellationToken ct) {
    co_await ThrowOnceAsync(ct);
    while (!ct.IsCancelled() && ShouldRepeat()) {
        // The target can pass or be lost during the delay, which is why ShouldRepeat is asked
        // again after it.
        if (_settings._repeatDelay > 0) co_await Delay(_settings._repeatDelay, ct);
        if (ShouldRepeat()) co_await ThrowOnceAsync(ct);
    }
}

Task<> ThrowAttackStep::ThrowOnceAsync(CancellationToken ct) {
    _isFinished = false;
    // Leaves before anything is subscribed or reported, so a skipped throw needs no cleaning up.
    if (HasPigPassed()) co_return;
    _giant->AnimationEventTriggered.Subscribe(this, &ThrowAttackStep::OnAnimEvent);
    _aimPoint = PredictPigPosition();
    _giant->FacePig();
    _giant->SetWalking(false);
    PlayReplica();
    _giant->ReportStep(*this);
    // Ends with the first event that is neither a spawn nor a launch, so the throw clip has to
    // send one.
    co_await WaitUntil([this] { return _isFinished; }, ct);
}

bool ThrowAttackStep::HasPigPassed() const {
    // The course runs towards +z. With an offset of 10 and the giant at z 500, a pig counts as
    // past from just over z 490. Without a target the answer is no.
    return _giant->HasTarget() &&
           _giant->TargetPosition().z + _settings._skipThrowZOffset > _giant->GetNode().Position().z;
}

bool ThrowAttackStep::ShouldRepeat() const {
    return _settings._repeatWhilePigAhead && !_giant->InRace() && _giant->HasTarget() && !HasPigPassed();
}

void ThrowAttackStep::OnAnimEvent(AnimationEventType type) {
    if (type == AnimationEventType::SpawnProjectile) return Spawn();
    if (type == AnimationEventType::LaunchProjectile) return Launch();
    _giant->ShowFakeProjectile(true);
    _isFinished = true;
    _giant->AnimationEventTriggered.Unsubscribe(this);
}

GiantProjectile& ThrowAttackStep::Arm(Node& projectile) const {
    auto& armed = projectile.Require<GiantProjectile>();
    // The giant owns the handler, so a projectile that outlives it hits nothing.
    armed.OnHitPig.Subscribe(_giant, &Giant::TryHitPig);
    return armed;
}

void ThrowAttackStep::Spawn() {
    if (!_settings._projectileTemplate) return;
    if (const Ref<Node>& hand = _giant->ProjectileSpawnPoint())
        _projectile = Arm(*Instantiate(_settings._projectileTemplate, hand->Position(), hand->Rotation(), hand));
}

// The report comes last, so a throw that was dropped, because the pig has passed or no clear path
// was found, is never reported as launched.
void ThrowAttackStep::Launch() {
    if (!_projectile || !_giant->HasTarget()) return;
    _giant->ShowFakeProjectile(false);
    if (HasPigPassed()) return DestroyProjectile();
    if (!_settings._isPredictOnSeePig) _aimPoint = PredictPigPosition();
    const Vector3 from = _projectile->GetNode().Position();
    const std::optional<Vector3> clear = ClearOfTailwinds(from, _aimPoint);
    if (!clear) return DestroyProjectile();
    _aimPoint = *clear;
    _projectile->Launch(_aimPoint, _settings._rotationOffset, _settings._projectileSpeed, _settings._maxLifetime);
    _giant->ReportLaunch(*this, from, _aimPoint);
}

void ThrowAttackStep::DestroyProjectile() {
    // The field is emptied first, so a second call does nothing. The handlers go before the node
    // does, so that a doomed projectile can't still hit a pig.
    const Ref<GiantProjectile> projectile = std::exchange(_projectile, nullptr);
    if (!projectile) return;
    projectile->OnHitPig.Clear();
    projectile->GetNode().Destroy();
}

/// The tailwinds are the way round the giant that the course shows, so a pig in them is let through: the throw goes
/// over them, at the open air above, or is held when even that crosses one.
std::optional<Vector3> ThrowAttackStep::ClearOfTailwinds(Vector3 from, Vector3 aim) {
    constexpr float LiftStep = 6;
    constexpr int Lifts = 8;
    // Tries the aim itself and then eight lifts, up to 48 above it. If the paths at 0 and 6 cross
    // a tailwind and the one at 12 doesn't, the aim rises by 12.
    for (int lift = 0; lift <= Lifts; ++lift) {
        const Vector3 over = aim + Axis::Up * (LiftStep * static_cast<float>(lift));
        if (!CrossesTailwind(from, over)) return over;
    }
    return std::nullopt;
}

// The flight time depends on the aim point and the aim point on the flight time, so the two are
// refined in turn, five passes in all. A target 120 away, fleeing straight from the hand at 30,
// with a speed of 120 and a prediction time of 0.3, gives 1.3, 1.625 and 1.706 s, closing in on
// 1.733.
Vector3 ThrowAttackStep::PredictPigPosition() const {
    constexpr int Refinements = 4;
    constexpr float BlindRange = 10;
    constexpr float LeastSeconds = 0.1f;
    const Node& giant = _giant->GetNode();
    if (!_giant->HasTarget()) return giant.Position() + giant.Forward() * BlindRange;

    const Ref<Node>& hand = _giant->ProjectileSpawnPoint();
    const Vector3 from = hand ? hand->Position() : giant.Position();
    const float speed = std::max(_settings._projectileSpeed, 1.0f);
    // Keeps the predicted flight 0.1 s inside the projectile's lifetime, 49.9 s for a lifetime of
    // 50, so that it doesn't aim where the projectile can't get to.
    const float longest = std::max(_settings._maxLifetime - LeastSeconds, LeastSeconds);
    Vector3 aim = _giant->TargetPosition();
    for (int pass = 0; pass <= Refinements; ++pass) {
        const float seconds = Clamp(Distance(from, aim) / speed + _settings._predictionTime, 0, longest);
        aim = _giant->TargetPosition() + _giant->TargetVelocity() * seconds;
    }
    return aim;
}

void ThrowAttackStep::Reset() {
    // Reaches just the latest projectile, the one still in `_projectile`.
    DestroyProjectile();
    _isFinished = false;
    _giant->AnimationEventTriggered.Unsubscribe(this);
}

void ThrowAttackStep::PlayReplica() {
    // Sets the trigger and doesn't subscribe, so on a replica the clip's events neither spawn nor
    // launch anything through this step.
    _giant->GetAnimator().SetTrigger(_settings._attackTrigger);
}

void ThrowAttackStep::LaunchReplica(Vector3 from, Vector3 target, float elapsed) const {
    constexpr float FarAhead = 1000;
    if (!_settings._projectileTemplate) return;
    const float remaining = _settings._maxLifetime - elapsed;
    if (remaining <= 0 || Distance(from, target) < 0.01f) return;
    const Vector3 direction = Normalized(target - from);
    // Catches up with the time already flown: 0.5 s at a speed of 120 starts it 60 along the line,
    // with 49.5 s of a 50 s lifetime left. The start may then lie beyond `target`, so the launch
    // aims far ahead on the same line instead.
    const Vector3 start = from + direction * (std::max(elapsed, 0.0f) * _settings._projectileSpeed);
    Arm(*Instantiate(_settings._projectileTemplate, start, NoRotation))
        .Launch(start + direction * FarAhead, _settings._rotationOffset, _settings._projectileSpeed, remaining);
    _giant->ShowFakeProjectile(false);
}

} // namespace Vostrelin
