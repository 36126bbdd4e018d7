/*
 * Declares the shop popup, whose lifecycle overrides build the content on show and clear it on
 * hide. The Build methods call one another downwards from category to item, and share the injected
 * configs and the list of spawned nodes.
 */
#pragma once

#include "game/shop/NewShopConfig.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class ParticleSystem;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class AnalyticsService;
class PurchaseService;
class FeatureUnlockService;
class NewShopSubCategoryBase;
class SwagBoxInfoBubble;
class SwagBoxService;

/// The shop: built afresh from the "new_shop" layout at every opening, and emptied again when it closes.
class NewShopPopup final : public PopupController {
public:
    void Describe(Fields& f) override;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void Update() override;
    bool AnswerBack() override;

    void BuildShop();
    void Clear();
    void BuildCategory(const NewShopCategoryInfo& category);
    // Takes the shared pointer and not a reference, because the sub-category's Setup casts it to
    // its own info class.
    bool BuildSubCategory(const std::shared_ptr<NewShopSubCategoryInfo>& info, Node& parent);
    void BuildItem(const ShopItemPtr& item, NewShopSubCategoryBase& subCategory);
    bool IsHidden(const NewShopCategoryInfo& category) const;
    static std::optional<SwagBoxType> BoxTypeOf(const NewShopItemInfo& item);
    void ScrollToTop();
    void Celebrate();

    Ref<UiRect> _contentRoot;
    Ref<ScrollView> _scrollRect;
    // Optional, like the confetti: test it before use.
    Ref<SwagBoxInfoBubble> _boxInfoBubble;
    Ref<ParticleSystem> _confetti;
    Injected<NewShopLocalConfig> _localConfig{*this};
    Injected<NewShopRemoteConfigHolder> _remoteConfigHolder{*this};
    Injected<FeatureUnlockService> _unlocks{*this};
    Injected<AnalyticsService> _analytics{*this};
    Injected<SwagBoxService> _swag{*this};
    Injected<PurchaseService> _purchases{*this};
    // Category frames, sub-categories and cards in order of creation, so a parent stands before
    // its children. The layout pass in OnShow relies on that order.
    std::vector<Ref<Node>> _spawnedInstances;
};

} // namespace Vostrelin
