#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/economy/rewards/RewardGrant.h"
#include "game/shop/NewShopEnhancements.h"

namespace Vostrelin {

class IconService;

/// A named place on a card where enhancement views go.
struct SubViewRoot {
    std::string Name;
    Ref<Node> Root;

    void Describe(Fields& f) {
        f("Name", Name);
        f("Root", Root);
    }
};

/// Every card of the shop: it hosts the enhancements of its item.
class NewShopItemBase : public Component {
public:
    using ControllerPair = std::pair<NewShopEnhancementControllerBase*, std::shared_ptr<NewShopItemEnhancementInfo>>;

    /// False drops the card.
    virtual bool Setup(const ShopItemPtr& info, const RewardList& rewards) = 0;
    std::vector<ControllerPair>
    ApplyEnhancements(const std::vector<std::shared_ptr<NewShopItemEnhancementInfo>>& infos);
    void RunEnhancementPostSetup();
    Ref<Node> GetSubViewRoot(const std::string& name) const;
    const std::string& FirstPurchaseSubViewName() const { return _firstPurchaseSubViewName; }
    const std::string& MoreBadgeSubViewName() const { return _moreBadgeSubViewName; }
    const std::string& PromoBonusSubViewName() const { return _promoBonusSubViewName; }

    void Describe(Fields& f) override;

protected:
    /// The info as the class this card shows; null, with a warning, when the layout gave it another kind.
    template <class TInfo>
    const TInfo* Expect(const ShopItemPtr& info) const {
        const NewShopItemInfo* given = info.get();
        const auto* typed = dynamic_cast<const TInfo*>(given);
        if (!typed)
            Log::Warning("[NewShop] Item {} expected {} but received {}.", TypeName(typeid(*this)), TypeName<TInfo>(),
                         given ? TypeName(typeid(*given)) : "nothing");
        return typed;
    }

    virtual std::unique_ptr<NewShopEnhancementControllerBase>
    TryCreateEnhancementController(const NewShopItemEnhancementInfo&) {
        return nullptr;
    }

    std::vector<std::unique_ptr<NewShopEnhancementControllerBase>> _enhancementControllers;

private:
    std::vector<SubViewRoot> _subViewRoots;
    std::string _firstPurchaseSubViewName;
    std::string _moreBadgeSubViewName;
    std::string _promoBonusSubViewName;
};

/// A card with an icon, an amount and a buy button, and the purchase: pay, grant in full, let the enhancements act.
class DefaultNewShopItem : public NewShopItemBase {
public:
    bool Setup(const ShopItemPtr& info, const RewardList& rewards) override;
    void TriggerPurchase() { HandlePurchaseAsync().Forget(); }
    static RewardList CloneRewards(const RewardList& rewards);

    void Describe(Fields& f) override;

protected:
    /// The item info of the class the card expects; null drops the card.
    template <class TInfo>
    const TInfo* InfoAs() const {
        return dynamic_cast<const TInfo*>(_info.get());
    }

    std::unique_ptr<NewShopEnhancementControllerBase>
    TryCreateEnhancementController(const NewShopItemEnhancementInfo& info) override;
    virtual std::string GetBuyButtonText() const = 0;
    virtual void SetBuyButtonText(const std::string&) {}
    /// Takes the price, at once, in the batch that grants the rewards; false refuses.
    virtual bool TryPay() { return false; }
    /// Once paid, before the rewards are granted.
    virtual void OnPaid() {}
    /// Pays and grants `work`; false when nothing was paid.
    virtual Task<bool> PayAndGrantAsync(RewardList work, RewardShow show);
    virtual Task<> HandlePurchaseAsync();
    void SetAmountText(double amount);
    void ResetButton(Button* button);
    RewardShow ShowFromIcon();

    void OnEnable() override;
    void OnDisable() override;

    Ref<Image> _icon;
    Ref<Text> _amountText;
    Ref<Button> _buyButton;
    Injected<IconService> _iconService{*this};
    Injected<RewardGrant> _grant{*this};
    ShopItemPtr _info;
    RewardList _rewards;
};

} // namespace Vostrelin
