#include "game/levels/markers/FinishLine.h"

#include "engine/animation/Tweens.h"

namespace Vostrelin {

REGISTER_COMPONENT(FinishLine);

Task<> FinishLine::FadeOutAsync(CancellationToken ct) {
    co_await Delay(DelayBeforeScale, ct);
    ScopeExit vanish([this] { GetNode().SetLocalScale(Vector3(0)); });
    co_await Tweens::Scale(GetNode(), 0.0f, ScaleDuration).SetEase(Ease::Linear).Await(ct, TweenCancel::KillAndThrow);
}

} // namespace Vostrelin
