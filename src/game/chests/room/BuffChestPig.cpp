/*
 * Moves the pig's node by hand, frame by frame, through walks and turns written as coroutines, and
 * fires animator triggers along the way. Both public walks rest on WalkAsync; the way home also
 * turns through TurnAsync before and after it. OnCreate stores the pose that WalkHomeAsync returns
 * to, so the node has to stand at home when it is created. The steps of a walk check the token
 * after each wait, so a cancelled walk leaves the pig where it is.
 */
#include "game/chests/room/BuffChestPig.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/render/effects/ParticleSystem.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffChestPig);

namespace {

constexpr int IdleVariants = 3;
constexpr float HomeDistance = 0.05f;
/// Below this squared length a way has no direction to face.
constexpr float MinSqrWay = 0.0001f;
/// Degrees of a full turn left to the final snap.
constexpr float FullTurnLeftOver = 1;

Vector3 Horizontal(Vector3 way) {
    return WithY(way, 0);
}

} // namespace

void BuffChestPig::Describe(Fields& f) {
    f.Optional("_animator", _animator);
    f.Optional("_mouthTarget", _mouthTarget);
    f.Optional("_eatParticles", _eatParticles);
    f("_walkSpeed", _walkSpeed);
    f("_rotationSpeed", _rotationSpeed);
    f("_turnThreshold", _turnThreshold);
    f("_walkStartAngle", _walkStartAngle);
    f("_eatDistance", _eatDistance);
    f("_eatDuration", _eatDuration);
    f("_idleVariationInterval", _idleVariationInterval);
}

void BuffChestPig::OnCreate() {
    _homePosition = GetNode().Position();
    _homeRotation = GetNode().Rotation();
}

// Runs whether or not the pig is walking, so the variant can change mid-walk; only the integer is
// set here, no trigger.
void BuffChestPig::Update() {
    _idleTimer += Time::DeltaTime();
    if (_idleTimer < _idleVariationInterval) return;
    _idleTimer = 0;
    if (_animator) _animator->SetInteger(AnimParam::IdleVar, Random::Range(0, IdleVariants));
}

void BuffChestPig::TriggerAnim(std::string_view paramName) {
    if (_animator) _animator->SetTrigger(paramName);
}

void BuffChestPig::CloseMouth() {
    TriggerAnim(AnimParam::Happy);
    PlayEatParticles();
}

void BuffChestPig::PlayEatParticles() {
    if (!_eatParticles) return;
    // Cleared first so that a second bite starts a fresh puff instead of adding to crumbs still in
    // the air.
    _eatParticles->StopAndClear();
    _eatParticles->Play();
}

Task<> BuffChestPig::WalkToFoodAndEatAsync(Ref<Node> food, CancellationToken ct) {
    // The food's position is read anew each frame, so the pig follows food that moves.
    co_await WalkAsync([food] { return food->Position(); }, _eatDistance, ct);
    if (ct.IsCancelled()) co_return;
    TriggerAnim(AnimParam::Eat);
    co_await Delay(_eatDuration, ct);
    if (!ct.IsCancelled()) CloseMouth();
}

Task<> BuffChestPig::WalkHomeAsync(CancellationToken ct) {
    Node& node = GetNode();
    // Toward home it always turns the positive way, however far round that is.
    if (const Vector3 way = Horizontal(_homePosition - node.Position()); SqrLength(way) > MinSqrWay)
        co_await TurnTowardsAsync(LookRotation(way), std::string(AnimParam::RotateRight), 1, ct);
    if (ct.IsCancelled()) co_return;
    co_await WalkAsync([this] { return _homePosition; }, HomeDistance, ct);
    if (ct.IsCancelled()) co_return;
    // The walk ends up to HomeDistance short, so the rest is closed here; the height stays as it
    // is.
    node.SetPosition(WithY(_homePosition, node.Position().y));
    co_await TurnFullAsync(_homeRotation, std::string(AnimParam::RotateLeft), -1, ct);
    if (ct.IsCancelled()) co_return;
    // TurnFullAsync leaves the rotation alone when the turn is below the threshold, so the exact
    // home rotation is set here.
    node.SetRotation(_homeRotation);
    GoIdle();
}

Task<> BuffChestPig::WalkAsync(std::function<Vector3()> target, float stopDistance, CancellationToken ct) {
    Node& node = GetNode();
    TriggerAnim(AnimParam::Walk);
    const ScopeExit stop([this] { TriggerAnim(AnimParam::StopWalk); });
    while (!ct.IsCancelled()) {
        const Vector3 way = Horizontal(target() - node.Position());
        const float distance = Length(way);
        if (distance <= stopDistance) break;
        if (SqrLength(way) > MinSqrWay) RotateStep(LookRotation(way));
        // A whole step, as the walk is paced; the stop distance keeps it from passing its target.
        node.SetPosition(node.Position() + way / distance * _walkSpeed * Time::DeltaTime());
        co_await NextFrame(ct);
    }
}

Task<> BuffChestPig::TurnTowardsAsync(Quaternion targetRot, std::string rotateTrigger, int direction,
                                      CancellationToken ct) {
    co_await TurnAsync(targetRot, std::move(rotateTrigger), direction, _walkStartAngle, ct);
}

Task<> BuffChestPig::TurnFullAsync(Quaternion targetRot, std::string rotateTrigger, int direction,
                                   CancellationToken ct) {
    // TurnAsync returns true for a cancelled turn as well, so the token is checked again before
    // the snap.
    if (co_await TurnAsync(targetRot, std::move(rotateTrigger), direction, FullTurnLeftOver, ct) && !ct.IsCancelled())
        GetNode().SetRotation(targetRot);
}

Task<bool> BuffChestPig::TurnAsync(Quaternion targetRot, std::string rotateTrigger, int direction, float leftOver,
                                   CancellationToken ct) {
    const float angle = DirectionalAngle(targetRot, direction);
    if (angle < _turnThreshold) co_return false;
    TriggerAnim(rotateTrigger);
    Node& node = GetNode();
    // With 120 degrees to go and 35 left over it turns 85; with 20 to go the clamp gives 0, so the
    // trigger fires but the loop does not run.
    const float stopAt = std::max(angle - leftOver, 0.0f);
    for (float turned = 0; turned < stopAt && !ct.IsCancelled();) {
        // The last step is cut to what remains: at 180 degrees a second and 60 frames a second, 85
        // degrees take 28 steps of 3 and one of 1.
        const float step = std::min(_rotationSpeed * Time::DeltaTime(), stopAt - turned);
        node.SetRotation(AngleAxis(step * static_cast<float>(direction), Axis::Up) * node.Rotation());
        turned += step;
        co_await NextFrame(ct);
    }
    co_return true;
}

float BuffChestPig::DirectionalAngle(Quaternion targetRot, int direction) const {
    const float signedAngle = SignedAngle(GetNode().Forward(), targetRot * Axis::Forward, Axis::Up);
    // A target 90 degrees to the negative side gives -90: the positive way round is 270, the
    // negative way 90.
    if (direction > 0) return signedAngle >= 0 ? signedAngle : signedAngle + 360;
    return signedAngle <= 0 ? -signedAngle : 360 - signedAngle;
}

void BuffChestPig::RotateStep(Quaternion targetRot) {
    Node& node = GetNode();
    node.SetRotation(RotateTowards(node.Rotation(), targetRot, _rotationSpeed * Time::DeltaTime()));
}

} // namespace Vostrelin
