/*
 * Shrinks a finish's decoration away and measures the space around its sign. Both work on the
 * whole node: the fade scales it, and the measuring walks the rectangles and renderers under it.
 */
#include "game/levels/markers/FinishLine.h"

#include "engine/animation/Tweens.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(FinishLine);

Task<> FinishLine::FadeOutAsync(CancellationToken ct) {
    co_await Delay(DelayBeforeScale, ct);
    // Set up after the wait, so a cancellation during the delay leaves the scale alone, while one
    // during the tween still ends at zero.
    ScopeExit vanish([this] { GetNode().SetLocalScale(Vector3(0)); });
    co_await Tweens::Scale(GetNode(), 0.0f, ScaleDuration).SetEase(Ease::Linear).Await(ct, TweenCancel::KillAndThrow);
}

std::optional<Bounds> FinishLine::SignBand() const {
    std::optional<Bounds> sign;
    for (const UiRect* rect : GetNode().GetAllInChildren<UiRect>())
        for (const Vector3& corner : rect->WorldCorners()) {
            // Starting from a real corner keeps the world origin out of the bounds.
            if (!sign) sign = Bounds::FromMinMax(corner, corner);
            sign->Encapsulate(corner);
        }
    if (!sign) return std::nullopt;
    Bounds band = *sign;
    for (const Renderer* renderer : GetNode().GetAllInChildren<Renderer>()) {
        if (!renderer->IsEnabled()) continue;
        const Bounds model = renderer->WorldBounds();
        // Swapping in the sign's heights lets a model widen the band only in x and z. A sign from
        // y 8 to 10 and a model from 0 to 12 still give 8 to 10.
        band.Encapsulate(WithY(model.Min(), sign->Min().y));
        band.Encapsulate(WithY(model.Max(), sign->Max().y));
    }
    return band;
}

} // namespace Vostrelin
