#pragma once

#include "game/common/IService.h"

namespace Engine {
class UiRect;
} // namespace Engine

namespace Vostrelin {

class BannerAd;
class UILayerProvider;
enum class UILayerType;

/// Raises the bottom edge of the interface's layers above the banner while it shows.
class BannerSafeAreaController final : public IService, public IDisposable {
public:
    BannerSafeAreaController(BannerAd& banner, UILayerProvider& layers) : _banner(banner), _layers(layers) {}

    Task<> Initialize(CancellationToken ct) override;
    /// Stops following the banner and lets the layers down to the bottom again.
    void Dispose() override;

private:
    void OnVisibilityChanged(bool visible);
    Task<> FollowBannerAsync(CancellationToken ct);
    UiRect* InsetLayer(UILayerType layer) const;
    /// Every layer down to the bottom again.
    void ResetInsets() const;
    void ApplyInsets(float insetPx) const;

    BannerAd& _banner;
    UILayerProvider& _layers;
    CancellationSource _following;
};

} // namespace Vostrelin
