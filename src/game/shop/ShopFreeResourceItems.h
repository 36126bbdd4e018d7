#pragma once

#include "game/shop/NewShopItem.h"

namespace Vostrelin {

class CurrencyService;
class FreeResourcesService;
class PopupService;
class RvButton;
class SwagBoxService;
class TimeService;
class TutorialService;

/// One dot of the claims left.
class ShopFreeResourceDot final : public Component {
public:
    void SetOn(bool on);
    void Describe(Fields& f) override;

private:
    Ref<Node> _onVisual;
    Ref<Node> _offVisual;
};

/// How many claims of the cycle are left; hidden for an entry of one claim.
class ShopFreeResourceDotsView final : public Component {
public:
    void Setup(FreeResourcesService& service, std::string id);
    void Describe(Fields& f) override;

private:
    void SpawnDots();
    void Refresh();
    void OnDestroy() override;

    Ref<Node> _root;
    Template _dotPrefab;
    std::vector<Ref<ShopFreeResourceDot>> _dots;
    FreeResourcesService* _service = nullptr;
    std::string _id;
    int _maxPurchases = 0;
};

/// The cards of free resources share the claim: a free button or a video, a cooldown with its timer, and the dots.
class ShopClaimCard : public DefaultNewShopItem {
public:
    void Describe(Fields& f) override;

protected:
    /// False when the card must not be built; errors for a missing id or entry.
    bool SetupClaim(const ShopItemPtr& info, const RewardList& rewards, const char* tag);
    const std::string& Id() const { return InfoAs<ShopFreeResourceItemInfo>()->UniqueId; }
    std::string GetBuyButtonText() const override { return {}; }
    std::unique_ptr<NewShopEnhancementControllerBase>
    TryCreateEnhancementController(const NewShopItemEnhancementInfo&) override {
        return nullptr;
    }
    virtual void RefreshVisuals();
    void UpdateTimerLabel();
    /// Every button that claims; each is wired while the card is enabled.
    virtual std::vector<Button*> ClaimButtons() const;
    void SetClaimButtonsInteractable(bool interactable);
    void RestoreButtons();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Ref<Button> _freeButton;
    Ref<RvButton> _rvButton;
    Ref<Node> _activeVisuals;
    Ref<Image> _inactiveImage;
    Ref<Node> _cooldownVisuals;
    Ref<Text> _timerLabel;
    Ref<ShopFreeResourceDotsView> _dotsView;
    Injected<FreeResourcesService> _free{*this};
    Injected<TimeService> _time{*this};
    bool _subscribed = false;
};

/// Coins, free now and then, or for a video.
class ShopFreeResourceItem final : public ShopClaimCard {
public:
    static std::string FreeButtonTutorialId(const std::string& uniqueId) { return "shop_free_" + uniqueId; }

    bool Setup(const ShopItemPtr& info, const RewardList& rewards) override;
    void Describe(Fields& f) override;
    /// The boosted amount, the crossed-out one, and the percent more, while the first video's bonus waits.
    bool TryGetFirstRvBonusNumbers(double& boosted, double& crossedOut, int& percent);
    static std::string FormatAmount(double amount);

private:
    std::vector<Button*> ClaimButtons() const override;
    void RefreshVisuals() override;
    void RefreshAmountText();
    Task<> HandlePurchaseAsync() override;

    Ref<Node> _firstRvBonusVisuals;
    Ref<RvButton> _firstRvBonusRvButton;
    Ref<Text> _firstRvBonusAmountText;
    Ref<Text> _crossedOutAmountText;
    Ref<Text> _firstRvBonusPercentText;
    std::string _firstRvBonusPercentFormat = "{0}%\\nMore";
    Injected<CurrencyService> _currency{*this};
    Injected<TutorialService> _tutorials{*this};
};

/// A swag box, free now and then or for a video; the box opens as it is claimed.
class ShopSwagBoxItem final : public ShopClaimCard {
public:
    bool Setup(const ShopItemPtr& info, const RewardList& rewards) override;
    SwagBoxType BoxType() const;

private:
    Task<> HandlePurchaseAsync() override;
    Task<> OpenSwagBoxPopupAsync(CancellationToken ct);

    Injected<SwagBoxService> _swag{*this};
    Injected<PopupService> _popups{*this};
};

} // namespace Vostrelin
