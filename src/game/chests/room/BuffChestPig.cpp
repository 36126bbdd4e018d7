#include "game/chests/room/BuffChestPig.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/render/effects/ParticleSystem.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffChestPig);

constexpr int IdleVariants = 3;
constexpr float HomeDistance = 0.05f;

void BuffChestPig::Describe(Fields& f) {
    f("_animator", _animator);
    f("_eatParticles", _eatParticles);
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

void BuffChestPig::Update() {
    _idleTimer += Time::DeltaTime();
    if (_idleTimer < _idleVariationInterval) return;
    _idleTimer = 0;
    _animator->SetInteger("IdleVariant", Random::Range(0, IdleVariants));
}

Task<> BuffChestPig::WalkToFoodAndEatAsync(Ref<Node> food, CancellationToken ct) {
    co_await WalkAsync([food] { return food->Position(); }, _eatDistance, ct);
    _animator->SetTrigger("EatAtFloor");
    co_await Delay(_eatDuration, ct);
    _animator->SetTrigger("Happy");
    _eatParticles->StopAndClear();
    _eatParticles->Play();
}

Task<> BuffChestPig::WalkHomeAsync(CancellationToken ct) {
    Node& node = GetNode();
    if (const Vector3 way = WithY(_homePosition - node.Position(), 0); SqrLength(way) > 0.0001f)
        co_await TurnAsync(LookRotation(way), Turn::Right, _walkStartAngle, ct);
    co_await WalkAsync([this] { return _homePosition; }, HomeDistance, ct);
    node.SetPosition(WithY(_homePosition, node.Position().y));
    co_await TurnAsync(_homeRotation, Turn::Left, 1, ct);
    node.SetRotation(_homeRotation);
    _animator->SetTrigger("Idle");
}

Task<> BuffChestPig::WalkAsync(std::function<Vector3()> target, float stopDistance, CancellationToken ct) {
    Node& node = GetNode();
    _animator->SetTrigger("Walk");
    const ScopeExit stop([this] {
        if (_animator) _animator->SetTrigger("StopWalk");
    });
    const auto wayLeft = [&] { return WithY(target() - node.Position(), 0); };
    for (Vector3 way = wayLeft(); Length(way) > stopDistance; way = wayLeft()) {
        node.SetRotation(RotateTowards(node.Rotation(), LookRotation(way), _rotationSpeed * Time::DeltaTime()));
        node.SetPosition(node.Position() + ClampMagnitude(way, _walkSpeed * Time::DeltaTime()));
        co_await NextFrame(ct);
    }
}

Task<> BuffChestPig::TurnAsync(Quaternion target, Turn turn, float leftOver, CancellationToken ct) {
    Node& node = GetNode();
    const auto direction = static_cast<float>(turn);
    const float angle = Repeat(SignedAngle(node.Forward(), target * Axis::Forward, Axis::Up) * direction, 360);
    if (angle < _turnThreshold) co_return;
    _animator->SetTrigger(turn == Turn::Right ? "RotateRight" : "RotateLeft");
    for (float left = angle - leftOver; left > 0;) {
        const float step = std::min(_rotationSpeed * Time::DeltaTime(), left);
        node.SetRotation(AngleAxis(step * direction, Axis::Up) * node.Rotation());
        left -= step;
        co_await NextFrame(ct);
    }
}

} // namespace Vostrelin
