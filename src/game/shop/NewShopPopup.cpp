/*
 * Fills the shop popup from remote config and takes it down again when it hides. Opening runs
 * BuildShop, which goes category by category, then sub-category, then item, picking a prefab for
 * each level from the local config. Each node it keeps goes into _spawnedInstances, parents before
 * their children; that list drives both the layout pass after building and the teardown in Clear.
 * A missing prefab or an empty type costs just that piece, with a warning, and the rest of the
 * shop still appears. The purchase subscription lasts from OnShow to OnHide.
 */
#include "game/shop/NewShopPopup.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Input.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/Layout.h"
#include "game/analytics/AnalyticsService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/shop/NewShopItem.h"
#include "game/shop/NewShopSubCategories.h"
#include "game/shop/PurchaseService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/info/SwagBoxInfoButton.h"
#include "game/tutorial/FeatureUnlockService.h"

namespace Vostrelin {

REGISTER_COMPONENT(NewShopPopup);

void NewShopPopup::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_contentRoot", _contentRoot);
    f("_scrollRect", _scrollRect);
    f.Optional("_boxInfoBubble", _boxInfoBubble);
    f.Optional("_confetti", _confetti);
}

// Builds first, waits a frame, then lays out and scrolls. Movement is unrestricted meanwhile, so
// that the scroll view does not pull at content whose size is still changing; OnPostShow makes it
// elastic again.
Task<> NewShopPopup::OnShow(CancellationToken ct) {
    _analytics->TrySendEvent("shop_opened");
    _purchases->OnItemPurchased.Subscribe(this, [this](const std::string&) { Celebrate(); });
    BuildShop();
    _scrollRect->movement = ScrollMovement::Unrestricted;
    co_await NextFrame(ct);
    // Parents were recorded before their children, so walking backwards rebuilds the inner rects
    // first, and each outer one then measures finished content. The content root, which holds them
    // all, comes last.
    for (auto spawned = _spawnedInstances.rbegin(); spawned != _spawnedInstances.rend(); ++spawned)
        if (*spawned)
            if (UiRect* rect = (*spawned)->Get<UiRect>()) Layout::Rebuild(*rect);
    Layout::Rebuild(*_contentRoot);
    ScrollToTop();
}

Task<> NewShopPopup::OnPostShow(CancellationToken) {
    _scrollRect->movement = ScrollMovement::Elastic;
    return {};
}

Task<> NewShopPopup::OnHide(CancellationToken) {
    _purchases->OnItemPurchased.Unsubscribe(this);
    Clear();
    return {};
}

void NewShopPopup::Update() {
    if (Input::KeyPressed(Key::A)) ScrollToTop();
}

bool NewShopPopup::AnswerBack() {
    return _boxInfoBubble && _boxInfoBubble->CloseIfOpen();
}

// Keeps x and puts y at 0, then stops the movement, or leftover scroll speed would carry the
// content away again.
void NewShopPopup::ScrollToTop() {
    _contentRoot->SetAnchoredPosition({_contentRoot->AnchoredPosition().x, 0});
    _scrollRect->StopMovement();
}

/// A purchase for money earns a shower of confetti.
void NewShopPopup::Celebrate() {
    Audio::Play("Confetti");
    if (_confetti) _confetti->Play();
}

void NewShopPopup::Clear() {
    for (const Ref<Node>& spawned : _spawnedInstances)
        if (spawned) spawned->Destroy();
    _spawnedInstances.clear();
}

// Clearing comes before the config checks, so a missing config leaves an empty shop and not the
// cards of an earlier build.
void NewShopPopup::BuildShop() {
    Clear();
    if (!_localConfig) {
        Log::Error("[NewShop] Local config is not assigned!");
        return;
    }
    if (!_remoteConfigHolder || _remoteConfigHolder->GetShopConfig().Categories.empty()) {
        Log::Warning("[NewShop] Remote config is empty or missing.");
        return;
    }
    for (const auto& category : _remoteConfigHolder->GetShopConfig().Categories)
        if (category) BuildCategory(*category);
}

// A disabled category is hidden outright; otherwise one enhancement whose constraint asks for
// hiding is enough. Null enhancements are passed over.
bool NewShopPopup::IsHidden(const NewShopCategoryInfo& category) const {
    if (!category.Enabled) return true;
    const FeatureConstraintCategoryEnhancement constraint(*_unlocks);
    return std::ranges::any_of(category.Enhancements, [&](const auto& enhancement) {
        return enhancement && constraint.ShouldHideCategory(*enhancement);
    });
}

void NewShopPopup::BuildCategory(const NewShopCategoryInfo& category) {
    if (IsHidden(category)) return;
    // A missing name and an empty one count alike: both take the miscellaneous frame.
    const bool miscellaneous = category.Name.value_or("").empty();
    const Template& frame =
        miscellaneous ? _localConfig->MiscellaneousCategoryPrefab : _localConfig->DefaultCategoryPrefab;
    if (!frame) {
        Log::Warning("[NewShop] No {} category prefab assigned.", miscellaneous ? "miscellaneous" : "default");
        return;
    }
    const Ref<NewShopCategoryRoot> root = Services()->Instantiate<NewShopCategoryRoot>(frame, _contentRoot->GetNode());
    _spawnedInstances.emplace_back(root->GetNode());
    root->Setup(category.Name.value_or(""));
    bool anyBuilt = false;
    for (const auto& subCategory : category.SubCategories)
        if (subCategory && BuildSubCategory(subCategory, root->SubCategoryRoot())) anyBuilt = true;
    // The frame is switched off when no sub-category could be built, so no bare title shows. It
    // stays in _spawnedInstances and Clear still destroys it.
    if (!anyBuilt) root->GetNode().SetActive(false);
}

// Returns true once the sub-category itself exists, even if none of its items yields a card;
// BuildCategory uses this to decide whether the frame stays visible.
bool NewShopPopup::BuildSubCategory(const std::shared_ptr<NewShopSubCategoryInfo>& info, Node& parent) {
    const std::string type = info->Type();
    if (type.empty()) {
        Log::Warning("[NewShop] Sub-category has no type.");
        return false;
    }
    const Template* prefab = _localConfig->TryGetSubCategoryPrefab(type);
    if (!prefab) {
        Log::Warning("[NewShop] No sub-category prefab for type '{}'.", type);
        return false;
    }
    const Ref<NewShopSubCategoryBase> subCategory = Services()->Instantiate<NewShopSubCategoryBase>(*prefab, parent);
    _spawnedInstances.emplace_back(subCategory->GetNode());
    subCategory->Setup(info);
    // A sub-category that generates its items replaces the configured list altogether; the two are
    // not merged.
    auto* selfPopulating = dynamic_cast<INewShopSelfPopulatingSubCategory*>(subCategory.Get());
    const std::vector<ShopItemPtr> items = selfPopulating ? selfPopulating->GenerateItems() : info->Items;
    for (const ShopItemPtr& item : items)
        if (item && subCategory) BuildItem(item, *subCategory);
    return true;
}

void NewShopPopup::BuildItem(const ShopItemPtr& item, NewShopSubCategoryBase& subCategory) {
    const std::string type = item->Type();
    if (type.empty()) {
        Log::Warning("[NewShop] Item has no type.");
        return;
    }
    if (CurrencyReward::AnyGrantsTickets(item->Rewards)) {
        Log::Warning("[NewShop] Item '{}' sells flight tickets, which are removed - skipped.", type);
        return;
    }
    const Template* prefab = _localConfig->TryGetItemPrefab(type);
    if (!prefab) {
        Log::Warning("[NewShop] No item prefab for type '{}'.", type);
        return;
    }
    const Ref<NewShopItemBase> card = Services()->Instantiate<NewShopItemBase>(*prefab, subCategory.ItemsRoot());
    // Setup may refuse the item. The card is not yet in _spawnedInstances at this point, so it has
    // to be destroyed here, as Clear would not find it.
    if (!card->Setup(item, item->Rewards)) {
        card->GetNode().Destroy();
        return;
    }
    _spawnedInstances.emplace_back(card->GetNode());
    if (auto* info = card->GetNode().GetInChildren<SwagBoxInfoButton>(Search::IncludeInactive))
        info->Bind(BoxTypeOf(*item), *_swag, _boxInfoBubble);
    if (item->Enhancements.empty()) return;
    // Every controller is initialized before the post-setup runs, so that step can count on all of
    // them being ready. A card without enhancements has already returned and gets neither.
    for (const auto& [controller, enhancement] : card->ApplyEnhancements(item->Enhancements))
        controller->Initialize(enhancement, item, *_localConfig, *card, *Services());
    card->RunEnhancementPostSetup();
}

// The most specific source wins: the box type of a swag box item, then the first swag box among
// the rewards, then the plain type name "SwagBox". An item of that type whose rewards hold a box
// therefore reports the reward's box type, not the default Swag.
std::optional<SwagBoxType> NewShopPopup::BoxTypeOf(const NewShopItemInfo& item) {
    if (const auto* box = dynamic_cast<const ShopSwagBoxItemInfo*>(&item)) return box->BoxType;
    for (const RewardPtr& reward : item.Rewards)
        if (const auto* box = reward ? reward->As<SwagBoxReward>() : nullptr) return box->BoxType;
    if (item.Type() == "SwagBox") return SwagBoxType::Swag;
    return std::nullopt;
}

} // namespace Vostrelin
