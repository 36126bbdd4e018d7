#pragma once

#include "engine/ui/Text.h"
#include "game/shop/NewShopConfig.h"

namespace Vostrelin {

class BonusPromoService;
class FeatureUnlockService;
class NewShopItemBase;
class PurchaseService;

/// A view that an enhancement puts on a card.
class NewShopItemEnhancementBase : public Component {
public:
    virtual void Initialize(const NewShopItemEnhancementInfo& info, const NewShopItemInfo& itemInfo) = 0;

protected:
    /// Warns and gives null when the info is of another class than the view was made for.
    template <class TInfo>
    const TInfo* Expect(const NewShopItemEnhancementInfo& info) const {
        const auto* typed = dynamic_cast<const TInfo*>(&info);
        if (!typed)
            Log::Warning("[Enhancement SubView] {} expected {} but received {}.", TypeName(typeid(*this)),
                         TypeName<TInfo>(), TypeName(typeid(info)));
        return typed;
    }
};

/// "+1 000 Bonus!": the first purchase's extra.
class NewShopFirstPurchaseMultItemEnhancement final : public NewShopItemEnhancementBase {
public:
    void Initialize(const NewShopItemEnhancementInfo& info, const NewShopItemInfo& itemInfo) override;
    void Describe(Fields& f) override { f("_additionalAmountText", _additionalAmountText); }

private:
    Ref<Text> _additionalAmountText;
};

/// "20%" over "More".
class NewShopMoreBadgeEnhancement final : public NewShopItemEnhancementBase {
public:
    void Initialize(const NewShopItemEnhancementInfo& info, const NewShopItemInfo& itemInfo) override;
    void Describe(Fields& f) override { f("_moreText", _moreText); }

private:
    Ref<Text> _moreText;
};

class BonusPromoEnhancement final : public NewShopItemEnhancementBase {
public:
    void Initialize(const NewShopItemEnhancementInfo& info, const NewShopItemInfo&) override {
        Expect<BonusPromoEnhancementInfo>(info);
    }
};

/// One enhancement of one card: it may put views on the card, change the rewards before the grant, and act after it.
class NewShopEnhancementControllerBase {
public:
    virtual ~NewShopEnhancementControllerBase() = default;

    void Initialize(std::shared_ptr<NewShopItemEnhancementInfo> info, std::shared_ptr<NewShopItemInfo> itemInfo,
                    const NewShopLocalConfig& localConfig, NewShopItemBase& item, Container& services);
    bool IsActive() const { return _isActive; }

    virtual void PostSetup() {}
    virtual void OnPreObtainRewards(RewardList&) {}
    virtual Task<> OnObtainRewardsComplete() { return {}; }

protected:
    static constexpr char MainSubViewId[] = "Main";

    virtual void OnInitialize(Container&) {}
    NewShopItemEnhancementBase* SpawnSubView(const std::string& id, const std::string& key, const std::string& root);
    bool RemoveSubView(const std::string& id);
    /// The card's own key for the view, or else `fallback`.
    void SpawnMainView(const std::string& cardKey, const char* fallback, const char* root);

    std::shared_ptr<NewShopItemEnhancementInfo> _info;
    std::shared_ptr<NewShopItemInfo> _itemInfo;
    const NewShopLocalConfig* _localConfig = nullptr;
    Ref<NewShopItemBase> _item;
    bool _isActive = false;

private:
    OrderedMap<std::string, Ref<NewShopItemEnhancementBase>> _subViews;
};

class NewShopFirstPurchaseMultController final : public NewShopEnhancementControllerBase {
public:
    static constexpr char DefaultPrefabKey[] = "FirstPurchaseMult";

    void PostSetup() override;
    void OnPreObtainRewards(RewardList& rewards) override;
    Task<> OnObtainRewardsComplete() override;

private:
    void OnInitialize(Container& services) override;
    float Multiplier() const;

    PurchaseService* _purchases = nullptr;
};

class NewShopMoreBadgeController final : public NewShopEnhancementControllerBase {
public:
    static constexpr char DefaultPrefabKey[] = "MoreBadge";

    void PostSetup() override;
};

class BonusPromoEnhancementController final : public NewShopEnhancementControllerBase {
public:
    static constexpr char DefaultPrefabKey[] = "BonusPromo";

    ~BonusPromoEnhancementController() override;
    void PostSetup() override;
    Task<> OnObtainRewardsComplete() override;

private:
    void OnInitialize(Container& services) override;
    void Deactivate();

    BonusPromoService* _promo = nullptr;
};

/// Hides a category while its feature is locked.
class FeatureConstraintCategoryEnhancement {
public:
    explicit FeatureConstraintCategoryEnhancement(const FeatureUnlockService& unlocks) : _unlocks(unlocks) {}
    bool ShouldHideCategory(const FeatureConstraintEnhancementInfo& info) const;

private:
    const FeatureUnlockService& _unlocks;
};

} // namespace Vostrelin
