/*
 * Declares two parallel families: views that sit on a shop card, and controllers that decide when
 * those views appear and what happens to the rewards. Each family has an untyped base and a
 * template layer that casts the entry to one class, so that concrete types receive it typed. A
 * controller goes through Initialize, then PostSetup, then the two reward hooks around a purchase,
 * which the card calls only while the controller is active. A small category check stands apart
 * from both families.
 */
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
};

/// A view made for one class of enhancement: given another, it warns and stays as it is.
template <class TEnhancementInfo>
class NewShopItemEnhancement : public NewShopItemEnhancementBase {
public:
    // Final, so a concrete view implements only the typed overload below. The cast works on a
    // pointer, so a mismatch gives null rather than an exception.
    void Initialize(const NewShopItemEnhancementInfo& info, const NewShopItemInfo& itemInfo) final {
        if (const auto* typed = dynamic_cast<const TEnhancementInfo*>(&info)) return Initialize(*typed, itemInfo);
        Log::Warning("[Enhancement SubView] {} expected {} but received {}.", TypeName(typeid(*this)),
                     TypeName<TEnhancementInfo>(), TypeName(typeid(info)));
    }
    // Shares its name with the untyped overload. An override in a derived view would hide that
    // one, which is why the views bring it back with a using-declaration.
    virtual void Initialize(const TEnhancementInfo& info, const NewShopItemInfo& itemInfo) = 0;
};

/// "+1 000 Bonus!": the first purchase's extra.
class NewShopFirstPurchaseMultItemEnhancement final
    : public NewShopItemEnhancement<NewShopFirstPurchaseMultEnhancementInfo> {
public:
    using NewShopItemEnhancement::Initialize;
    void Initialize(const NewShopFirstPurchaseMultEnhancementInfo& info, const NewShopItemInfo& itemInfo) override;
    void Describe(Fields& f) override { f.Optional("_additionalAmountText", _additionalAmountText); }

private:
    Ref<Text> _additionalAmountText;
};

/// "20%" over "More".
class NewShopMoreBadgeEnhancement final : public NewShopItemEnhancement<NewShopMoreBadgeEnhancementInfo> {
public:
    using NewShopItemEnhancement::Initialize;
    void Initialize(const NewShopMoreBadgeEnhancementInfo& info, const NewShopItemInfo& itemInfo) override;
    void Describe(Fields& f) override { f("_moreText", _moreText); }

private:
    // Described as a plain field, not an optional one, and written without a check, so the prefab
    // must supply it.
    Ref<Text> _moreText;
};

// Has nothing to fill in from the entry; the empty override is there to make the class concrete.
class BonusPromoEnhancement final : public NewShopItemEnhancement<BonusPromoEnhancementInfo> {
public:
    using NewShopItemEnhancement::Initialize;
    void Initialize(const BonusPromoEnhancementInfo&, const NewShopItemInfo&) override {}
};

/// One enhancement of one card: it may put views on the card, change the rewards before the grant, and act after it.
class NewShopEnhancementControllerBase {
public:
    virtual ~NewShopEnhancementControllerBase() = default;

    // Must run before PostSetup, which relies on the pointers and services stored here.
    void Initialize(std::shared_ptr<NewShopItemEnhancementInfo> info, std::shared_ptr<NewShopItemInfo> itemInfo,
                    const NewShopLocalConfig& localConfig, NewShopItemBase& item, Container& services);
    // Asked by the card before each reward hook, so the hooks need not check it again.
    bool IsActive() const { return _isActive; }

    // Decides whether the enhancement applies. An override sets _isActive when it does; the
    // default leaves the controller inactive.
    virtual void PostSetup() {}
    // Receives the card's working copy of the rewards before payment starts, so replacing entries
    // here does not touch the list the card keeps.
    virtual void OnPreObtainRewards(RewardList&) {}
    // Called once payment and grant have succeeded; the card waits for the returned task before it
    // goes on to the next controller.
    virtual Task<> OnObtainRewardsComplete() { return {}; }

protected:
    // A controller has one main view at a time: a second spawn under this id is refused until the
    // first is removed.
    static constexpr char MainSubViewId[] = "Main";

    /// Takes the services the enhancement works with.
    virtual void Construct(Container&) {}
    virtual void OnInitialize(const NewShopItemEnhancementInfo&, const NewShopItemInfo&) {}
    // Returns null on an empty id or key, a repeated id, an unknown key or a missing card. An
    // unknown root only moves the view to the card's own node.
    NewShopItemEnhancementBase* SpawnSubView(const std::string& id, const std::string& key, const std::string& root);
    bool RemoveSubView(const std::string& id);
    void RemoveAllSubViews();
    NewShopItemEnhancementBase* GetSubView(const std::string& id) const;
    /// The card's own key for the view, or else `fallback`.
    void SpawnMainView(const std::string& cardKey, const char* fallback, const char* root);

    std::shared_ptr<NewShopItemEnhancementInfo> _info;
    std::shared_ptr<NewShopItemInfo> _itemInfo;
    const NewShopLocalConfig* _localConfig = nullptr;
    // Tested before use, as the card may no longer be there.
    Ref<NewShopItemBase> _item;
    // Stays false when PostSetup returns early, which keeps the controller out of the purchase.
    bool _isActive = false;

private:
    OrderedMap<std::string, Ref<NewShopItemEnhancementBase>> _subViews;
};

/// An enhancement that reads one class of entry: given another, it warns and does nothing.
template <class TEnhancementInfo>
class NewShopEnhancementController : public NewShopEnhancementControllerBase {
protected:
    void OnInitialize(const NewShopItemEnhancementInfo& info, const NewShopItemInfo&) override {
        // Points into the entry that the base holds in _info, so it needs no ownership of its own.
        TypedInfo = dynamic_cast<const TEnhancementInfo*>(&info);
        if (!TypedInfo)
            Log::Warning("[Enhancement] Controller {} expected {} but received {}.", TypeName(typeid(*this)),
                         TypeName<TEnhancementInfo>(), TypeName(typeid(info)));
    }

    /// Null when the entry was of another class.
    const TEnhancementInfo* TypedInfo = nullptr;
};

class NewShopFirstPurchaseMultController final
    : public NewShopEnhancementController<NewShopFirstPurchaseMultEnhancementInfo> {
public:
    static constexpr char DefaultPrefabKey[] = "FirstPurchaseMult";

    void PostSetup() override;
    void OnPreObtainRewards(RewardList& rewards) override;
    Task<> OnObtainRewardsComplete() override;

private:
    void Construct(Container& services) override;

    // Set by Construct during Initialize; PostSetup uses it unchecked.
    PurchaseService* _purchases = nullptr;
};

// Shows a badge and leaves the purchase alone: both reward hooks keep their empty defaults.
class NewShopMoreBadgeController final : public NewShopEnhancementController<NewShopMoreBadgeEnhancementInfo> {
public:
    static constexpr char DefaultPrefabKey[] = "MoreBadge";

    void PostSetup() override;
};

class BonusPromoEnhancementController final : public NewShopEnhancementController<BonusPromoEnhancementInfo> {
public:
    static constexpr char DefaultPrefabKey[] = "BonusPromo";

    ~BonusPromoEnhancementController() override;
    void PostSetup() override;
    Task<> OnObtainRewardsComplete() override;

private:
    void Construct(Container& services) override;
    // Returns at once when the controller is already inactive, so a repeated call changes nothing.
    void Deactivate();

    BonusPromoService* _promo = nullptr;
};

/// Hides a category while its feature is locked.
class FeatureConstraintCategoryEnhancement {
public:
    // Keeps only a reference, so the service must outlive this object.
    explicit FeatureConstraintCategoryEnhancement(const FeatureUnlockService& unlocks) : _unlocks(unlocks) {}
    bool ShouldHideCategory(const FeatureConstraintEnhancementInfo& info) const;

private:
    const FeatureUnlockService& _unlocks;
};

} // namespace Vostrelin
