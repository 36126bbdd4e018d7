/*
 * Keeps the bottom offset of four interface layers equal to the banner's inset. A visibility
 * change starts or stops a loop that measures again every half second, so a changed inset or a
 * layer that turns up later is still picked up. Initialize also handles a banner that is already
 * visible, for which no event would come.
 */
#include "game/ads/banner/BannerSafeAreaController.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/ads/banner/BannerAd.h"
#include "game/ui/UILayerProvider.h"

namespace Vostrelin {

namespace {
constexpr double RemeasureIntervalSec = 0.5;
constexpr std::array InsetLayers{UILayerType::Screen, UILayerType::Popup, UILayerType::Modal, UILayerType::Tutorial};
} // namespace

Task<> BannerSafeAreaController::Initialize(CancellationToken) {
    ResetInsets();
    _banner.OnBannerVisibilityChanged.Subscribe(this, &BannerSafeAreaController::OnVisibilityChanged);
    if (_banner.IsBannerVisible()) OnVisibilityChanged(true);
    return {};
}

void BannerSafeAreaController::Dispose() {
    _banner.OnBannerVisibilityChanged.Unsubscribe(this);
    // The loop is cancelled before the reset, or its next pass could raise the layers again.
    _following.Cancel();
    ResetInsets();
}

void BannerSafeAreaController::OnVisibilityChanged(bool visible) {
    // Restarting on either change ends the previous loop, so no two of them write offsets at once.
    const CancellationToken ct = _following.Restart();
    if (visible)
        FollowBannerAsync(ct).Forget();
    else
        ResetInsets();
}

Task<> BannerSafeAreaController::FollowBannerAsync(CancellationToken ct) {
    co_await AfterLateUpdate(ct);
    while (true) {
        ApplyInsets(_banner.GetBannerInsetPx());
        co_await DelayRealtime(RemeasureIntervalSec, ct);
    }
}

UiRect* BannerSafeAreaController::InsetLayer(UILayerType layer) const {
    const Ref<Node> node = _layers.GetLayer(layer);
    return node ? node->Get<UiRect>() : nullptr;
}

void BannerSafeAreaController::ResetInsets() const {
    for (const UILayerType layer : InsetLayers)
        if (UiRect* rect = InsetLayer(layer)) rect->SetOffsetMin({rect->OffsetMin().x, 0});
}

void BannerSafeAreaController::ApplyInsets(float insetPx) const {
    for (const UILayerType layer : InsetLayers) {
        UiRect* found = InsetLayer(layer);
        if (!found) continue;
        UiRect& rect = *found;
        const Canvas* canvas = rect.RootCanvas();
        const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
        // Offsets are in canvas units: 180 px at a scale factor of 1.5 is 120. Differences under
        // half a unit are skipped, which also keeps the log quiet between real changes.
        const float target = insetPx / scale;
        const Vector2 offset = rect.OffsetMin();
        if (std::abs(offset.y - target) < 0.5f) continue;
        Log::Info("[BannerSafeArea] {}: bottom inset {:.1f} → {:.1f}", EnumName(layer), offset.y, target);
        rect.SetOffsetMin({offset.x, target});
    }
}

} // namespace Vostrelin
