/*
 * Lets an item's enhancements decorate its shop card and take part in its purchase. A controller
 * is first given its entry, item and services by Initialize; PostSetup then decides whether it
 * applies, marks it active and spawns a view under a named root of the card. While active, it is
 * called by the card before the grant, when it may alter the rewards, and again after it. Views
 * are tracked by id in the controller, which fills its main view from the same entry it reads
 * itself. A separate check hides a whole shop category while its feature is locked.
 */
#include "game/shop/NewShopEnhancements.h"

#include "engine/core/NumberFormat.h"
#include "game/common/text/StringFormatHelper.h"
#include "game/economy/rewards/Rewards.h"
#include "game/liveops/BonusPromoService.h"
#include "game/shop/NewShopItem.h"
#include "game/shop/PurchaseService.h"
#include "game/tutorial/FeatureUnlockService.h"

namespace Vostrelin {

REGISTER_COMPONENT(NewShopFirstPurchaseMultItemEnhancement);
REGISTER_COMPONENT(NewShopMoreBadgeEnhancement);
REGISTER_COMPONENT(BonusPromoEnhancement);

void NewShopFirstPurchaseMultItemEnhancement::Initialize(const NewShopFirstPurchaseMultEnhancementInfo& info,
                                                         const NewShopItemInfo& itemInfo) {
    if (!_additionalAmountText) return;
    if (itemInfo.Rewards.empty() || !itemInfo.Rewards.front()) return _additionalAmountText->SetText("");
    // The multiplier covers the whole amount, so the extra uses one less: 1000 at 1.5 gives 1000 *
    // 0.5 = 500. A multiplier of 1 gives 0 and one below 1 a negative number, and both blank the
    // label.
    const double bonus = RoundHalfEven(itemInfo.Rewards.front()->GetAmount() * (info.Multiplier - 1.0));
    // In the card's own form, full stops between the groups of digits, as its amount beside it.
    _additionalAmountText->SetText(
        bonus > 0 ? "+" + StringFormatHelper::FormatBalance(static_cast<int64_t>(bonus)) + " Bonus!" : "");
}

void NewShopMoreBadgeEnhancement::Initialize(const NewShopMoreBadgeEnhancementInfo& info, const NewShopItemInfo&) {
    _moreText->SetText(FormatNumber(info.MorePercent) + "%\nMore");
}

void NewShopEnhancementControllerBase::Initialize(std::shared_ptr<NewShopItemEnhancementInfo> info,
                                                  std::shared_ptr<NewShopItemInfo> itemInfo,
                                                  const NewShopLocalConfig& localConfig, NewShopItemBase& item,
                                                  Container& services) {
    // Both pointers are kept because the typed pointer taken in OnInitialize points into *_info
    // and is valid only as long as the entry lives.
    _info = std::move(info);
    _itemInfo = std::move(itemInfo);
    // Held as a plain pointer, so the config must outlive this controller.
    _localConfig = &localConfig;
    _item = item;
    // Services come first, so an OnInitialize override can already use them.
    Construct(services);
    OnInitialize(*_info, *_itemInfo);
}

NewShopItemEnhancementBase*
NewShopEnhancementControllerBase::SpawnSubView(const std::string& id, const std::string& key, const std::string& root) {
    if (id.empty() || key.empty()) {
        Log::Warning("[Enhancement] SpawnSubView requires a non-empty id and prefabKey.");
        return nullptr;
    }
    // The check is on the id alone: a view destroyed from elsewhere still holds its id until
    // RemoveSubView erases the entry.
    if (_subViews.contains(id)) {
        Log::Warning("[Enhancement] Sub-view with id '{}' already exists. Remove it first.", id);
        return nullptr;
    }
    const Template* prefab = _localConfig ? _localConfig->TryGetEnhancementSubViewPrefab(key) : nullptr;
    if (!prefab || !_item) {
        Log::Warning("[Enhancement] No sub-view prefab found for key '{}'.", key);
        return nullptr;
    }
    Ref<Node> parent = _item->GetSubViewRoot(root);
    // An empty root name also ends here, but without a warning: the card's own node is then simply
    // the parent.
    if (!parent) {
        if (!root.empty())
            Log::Warning("[Enhancement] SubViewRoot '{}' not found on item. Using item transform.", root);
        parent = _item->GetNode();
    }
    const Ref<NewShopItemEnhancementBase> view = Instantiate<NewShopItemEnhancementBase>(*prefab, parent);
    _subViews[id] = view;
    return view.Get();
}

bool NewShopEnhancementControllerBase::RemoveSubView(const std::string& id) {
    const Ref<NewShopItemEnhancementBase>* view = _subViews.Find(id);
    if (!view) return false;
    // The view may already be gone, in which case only the entry is dropped; the result is still
    // true.
    if (*view) (*view)->GetNode().Destroy();
    _subViews.erase(id);
    return true;
}

void NewShopEnhancementControllerBase::RemoveAllSubViews() {
    for (const auto& [id, view] : _subViews)
        if (view) view->GetNode().Destroy();
    _subViews.clear();
}

NewShopItemEnhancementBase* NewShopEnhancementControllerBase::GetSubView(const std::string& id) const {
    const Ref<NewShopItemEnhancementBase>* view = _subViews.Find(id);
    return view ? view->Get() : nullptr;
}

void NewShopEnhancementControllerBase::SpawnMainView(const std::string& cardKey, const char* fallback,
                                                     const char* root) {
    // A failed spawn returns null and leaves nothing to fill. Otherwise the call goes through the
    // untyped Initialize, which casts the entry to the class the view expects.
    if (NewShopItemEnhancementBase* view = SpawnSubView(MainSubViewId, cardKey.empty() ? fallback : cardKey, root))
        view->Initialize(*_info, *_itemInfo);
}

void NewShopFirstPurchaseMultController::Construct(Container& services) {
    _purchases = &services.Resolve<PurchaseService>();
}

/// Only a paid offer that was never taken, in this install or through the store's receipts, carries the bonus.
void NewShopFirstPurchaseMultController::PostSetup() {
    if (!TypedInfo) return;
    const auto* paid = dynamic_cast<const NewShopIAPItemInfo*>(_itemInfo.get());
    // Items of other kinds fail the cast above and leave the controller inactive, so their rewards
    // are not multiplied.
    if (!paid || !_item || _purchases->HasPurchased(paid->ProductId)) return;
    // Set before the view is spawned and whatever comes of it, so a card that finds no prefab for
    // the label still multiplies the rewards.
    _isActive = true;
    SpawnMainView(_item->FirstPurchaseSubViewName(), DefaultPrefabKey, "FirstPurchase");
}

void NewShopFirstPurchaseMultController::OnPreObtainRewards(RewardList& rewards) {
    // Read without a null check: the card calls this only while IsActive is true, and PostSetup
    // gets that far only with a typed entry.
    const float multiplier = TypedInfo->Multiplier;
    if (multiplier <= 0) return;
    // Currency entries are replaced with new rewards rather than edited; other kinds and nulls
    // pass through unchanged. An amount of 1000 at 1.5 becomes 1500, which agrees with a label of
    // 500 extra.
    for (RewardPtr& reward : rewards)
        if (const auto* currency = reward ? reward->As<CurrencyReward>() : nullptr)
            reward = MakeReward(currency->Currency, RoundHalfEven(currency->Amount * multiplier));
    Log::Info("[Enhancement:FirstPurchaseMult] Rewards multiplied by {}x.", FormatNumber(multiplier));
}

Task<> NewShopFirstPurchaseMultController::OnObtainRewardsComplete() {
    // Cleared so that a second purchase on the same card is granted at the plain amount.
    _isActive = false;
    RemoveSubView(MainSubViewId);
    Log::Info("[Enhancement:FirstPurchaseMult] Sub-view removed after first purchase.");
    return {};
}

void NewShopMoreBadgeController::PostSetup() {
    if (!TypedInfo || !_item) return;
    _isActive = true;
    SpawnMainView(_item->MoreBadgeSubViewName(), DefaultPrefabKey, "Overlay");
}

void BonusPromoEnhancementController::Construct(Container& services) {
    _promo = &services.Resolve<BonusPromoService>();
}

BonusPromoEnhancementController::~BonusPromoEnhancementController() {
    // Active and subscribed go together: PostSetup sets both and Deactivate ends both. The handler
    // captures this, so it must not outlast the controller.
    if (_isActive) _promo->OnActiveStateChanged.Unsubscribe(this);
}

void BonusPromoEnhancementController::PostSetup() {
    if (!TypedInfo) return;
    if (!_promo || !_promo->IsActive() || !_item) {
        Log::Info("[Enhancement:BonusPromo] Service not active. Skipping.");
        return;
    }
    _isActive = true;
    // Only the end of the promo matters here; with no promo running, PostSetup has already
    // returned without subscribing.
    _promo->OnActiveStateChanged.Subscribe(this, [this](bool active) {
        if (!active) Deactivate();
    });
    SpawnMainView(_item->PromoBonusSubViewName(), DefaultPrefabKey, "Button");
}

void BonusPromoEnhancementController::Deactivate() {
    if (!_isActive) return;
    _isActive = false;
    RemoveSubView(MainSubViewId);
    _promo->OnActiveStateChanged.Unsubscribe(this);
    Log::Info("[Enhancement:BonusPromo] Deactivated and sub-view removed.");
}

Task<> BonusPromoEnhancementController::OnObtainRewardsComplete() {
    // The token ties the call to the card's life; without a card a default token is passed
    // instead.
    return _promo->RecordPurchaseAndGrantReward(_item ? _item->DestroyToken() : CancellationToken());
}

bool FeatureConstraintCategoryEnhancement::ShouldHideCategory(const FeatureConstraintEnhancementInfo& info) const {
    // An entry for which IsKnown is false leaves the category visible, just as an unlocked feature
    // does.
    if (!info.IsKnown() || _unlocks.IsFeatureUnlocked(info.Feature)) return false;
    Log::Info("[FeatureConstraintCategoryEnhancement] Hiding category — feature '{}' is locked.",
              EnumName(info.Feature));
    return true;
}

} // namespace Vostrelin
