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
    _banner.OnBannerVisibilityChanged.Subscribe(this, &BannerSafeAreaController::OnVisibilityChanged);
    if (_banner.IsBannerVisible()) OnVisibilityChanged(true);
    return {};
}

void BannerSafeAreaController::OnVisibilityChanged(bool visible) {
    const CancellationToken ct = _following.Restart();
    if (visible)
        FollowBannerAsync(ct).Forget();
    else
        ApplyInsets(0);
}

Task<> BannerSafeAreaController::FollowBannerAsync(CancellationToken ct) {
    co_await AfterLateUpdate(ct);
    while (true) {
        ApplyInsets(_banner.GetBannerInsetPx());
        co_await DelayRealtime(RemeasureIntervalSec, ct);
    }
}

void BannerSafeAreaController::ApplyInsets(float insetPx) const {
    for (const UILayerType layer : InsetLayers) {
        UiRect& rect = UiRect::Of(*_layers.GetLayer(layer));
        const float target = insetPx / rect.RootCanvas()->ScaleFactor();
        const Vector2 offset = rect.OffsetMin();
        if (std::abs(offset.y - target) < 0.5f) continue;
        Log::Info("[BannerSafeArea] {}: bottom inset {:.1f} → {:.1f}", EnumName(layer), offset.y, target);
        rect.SetOffsetMin({offset.x, target});
    }
}

} // namespace Vostrelin
