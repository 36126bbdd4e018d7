#include "game/chests/reveal/BuffItemLauncher.h"

#include "engine/animation/Tweens.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffItemLauncher);

void BuffItemLauncher::Describe(Fields& f) {
    f("_spinSpeed", _spinSpeed);
    f("_spinAxis", _spinAxis);
    f("_shrinkStartNormalized", _shrinkStartNormalized);
    f("_spawnScale", _spawnScale);
    f("_launchArcHeight", _launchArcHeight);
}

void BuffItemLauncher::Prepare(float scale) {
    Tweens::Kill(GetNode());
    GetNode().SetLocalScale(Vector3(scale));
}

void BuffItemLauncher::Settle(Vector3 position, float scale) {
    GetNode().SetPosition(position);
    GetNode().SetLocalScale(Vector3(scale));
}

void BuffItemLauncher::Spin(float degrees) {
    if (const Vector3 axis = Normalized(_spinAxis); axis != VectorZero)
        GetNode().SetLocalRotation(GetNode().LocalRotation() * AngleAxis(degrees, axis));
}

Task<> BuffItemLauncher::SpinAsync(float duration, CancellationToken ct) {
    const ScopeExit stop([this] { Tweens::Kill(GetNode()); });
    for (float elapsed = 0; elapsed < duration; elapsed += Time::DeltaTime()) {
        Spin(_spinSpeed * Time::DeltaTime());
        co_await NextFrame(ct);
    }
}

void BuffItemLauncher::StartHop(Vector3 target, float duration) {
    const auto hop = [this, start = GetNode().Position(), target](float u) {
        GetNode().SetPosition(Lerp(start, target, u) + Axis::Up * (4 * _launchArcHeight * u * (1 - u)));
    };
    Tweens::Value(0.0f, 1, duration, hop).SetEase(Ease::Linear).SetTarget(GetNode());
}

Task<> BuffItemLauncher::FlyToGroundAsync(Vector3 target, float duration, CancellationToken ct) {
    Node& node = GetNode();
    Prepare(0);
    StartHop(target, duration);
    Tweens::Scale(node, _spawnScale, duration / 4).SetEase(Ease::OutBack);
    co_await SpinAsync(duration, ct);
    Settle(target, _spawnScale);
    Tweens::Rotate(node, WithX(node.EulerAngles(), 90), 0.25f);
    Tweens::PunchScale(node, Vector3(0.3f), 0.4f, 4, 0.5f);
    OnArrived.Raise();
}

Task<> BuffItemLauncher::LaunchAsync(Vector3 target, float duration, CancellationToken ct) {
    Prepare(_spawnScale);
    StartHop(target, duration);
    Tweens::Scale(GetNode(), 0.0f, (1 - _shrinkStartNormalized) * duration)
        .SetDelay(_shrinkStartNormalized * duration)
        .SetEase(Ease::InCubic);
    co_await SpinAsync(duration, ct);
    Settle(target, 0);
    OnArrived.Raise();
}

} // namespace Vostrelin
