#pragma once

#include "game/economy/rewards/IReward.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class AdRemoteConfigHolder;
class AdService;
class AnalyticsService;
class PopupService;
class PurchaseService;
class SkinsService;
class SwagBoxService;
class SwagBoxesConfig;
struct SkinConfig;

/// Offers the removal of ads with the remote bonuses and, when one is configured and not yet owned, a skin. It is
/// bought through the store, which pays all of it in one grant.
class NoAdsOfferPopupController final : public PopupController {
public:
    /// Null when none is configured, the id is unknown, or the player has it.
    const SkinConfig* OfferedSkin() const;
    /// Every entry with an amount, in order.
    RewardList BuildBonusRewards() const;
    /// The cards: the currencies without a skin, and the first skin entry as the offered skin.
    RewardList BuildDisplayRewards(const SkinConfig* skin) const;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void OnSkinClicked();
    Task<> ShowSkinPreviewAsync(std::string skinId);
    void OnBuyClicked();
    Task<> OnBuyClickedAsync(CancellationToken ct);
    /// What the store's purchase pays: the perk, the bonuses, and the skin with its swag item.
    RewardList BuildPurchaseRewards() const;

    Injected<AdService> _ads{*this};
    Injected<AnalyticsService> _analytics{*this};
    Injected<AdRemoteConfigHolder> _config{*this};
    Injected<SkinsService> _skins{*this};
    Injected<SwagBoxService> _swag{*this};
    Injected<SwagBoxesConfig> _catalogue{*this};
    Injected<PopupService> _popups{*this};
    Injected<PurchaseService> _purchases{*this};
    bool _skinPreviewOpen = false;
};

} // namespace Vostrelin
