#pragma once

#include "game/common/IService.h"

namespace Vostrelin {

class BannerAd;
class UILayerProvider;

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
    void ApplyInsets(float insetPx) const;

    BannerAd& _banner;
    UILayerProvider& _layers;
    CancellationSource _following;
};

} // namespace Vostrelin
