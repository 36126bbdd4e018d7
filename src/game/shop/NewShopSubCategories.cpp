/*
 * Implements the category frame and the sub-category layouts that the shop popup instantiates.
 * Each layout's typed Setup applies the configured spacing, once the base template has cast the
 * info to the right class. The free resources layout also makes its own items from the service's
 * shop entries, giving each a card variant and an icon found among its rewards.
 */
#include "game/shop/NewShopSubCategories.h"

#include "engine/ui/Text.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/LinearLayoutGroup.h"
#include "game/economy/rewards/Rewards.h"
#include "game/shop/FreeResourcesService.h"

namespace Vostrelin {

REGISTER_COMPONENT(NewShopCategoryRoot);
REGISTER_COMPONENT(NewShopGridSubCategory);
REGISTER_COMPONENT(NewShopThinElementsGripSubCategory);
REGISTER_COMPONENT(NewShopLongElementsGroupSubCategory);
REGISTER_COMPONENT(ShopFreeResourcesSubCategory);

void NewShopCategoryRoot::Describe(Fields& f) {
    f.Optional("_titleLabel", _titleLabel);
    f.Optional("_subCategoryRoot", _subCategoryRoot);
}

void NewShopCategoryRoot::Setup(const std::string& name) {
    if (_titleLabel) _titleLabel->SetText(name);
}

void NewShopGridSubCategory::Describe(Fields& f) {
    NewShopSubCategoryBase::Describe(f);
    f.Optional("_gridLayout", _gridLayout);
}

// Without a spacing in the info the grid keeps the one it already has. The sibling layouts below
// follow the same rule.
void NewShopGridSubCategory::Setup(const std::shared_ptr<NewShopGridSubCategoryInfo>& info) {
    if (_gridLayout && info->Spacing) _gridLayout->SetSpacing(Vector2(*info->Spacing));
}

void NewShopThinElementsGripSubCategory::Describe(Fields& f) {
    NewShopSubCategoryBase::Describe(f);
    f.Optional("_gridLayout", _gridLayout);
}

void NewShopThinElementsGripSubCategory::Setup(const std::shared_ptr<NewShopThinElementsGridSubcategoryInfo>& info) {
    if (_gridLayout && info->Spacing) _gridLayout->SetSpacing(Vector2(*info->Spacing));
}

void NewShopLongElementsGroupSubCategory::Describe(Fields& f) {
    NewShopSubCategoryBase::Describe(f);
    f.Optional("_layoutGroup", _layoutGroup);
}

void NewShopLongElementsGroupSubCategory::Setup(const std::shared_ptr<NewShopLongElementsSubCategoryInfo>& info) {
    if (_layoutGroup && info->Spacing) _layoutGroup->SetSpacing(*info->Spacing);
}

void ShopFreeResourcesSubCategory::Describe(Fields& f) {
    NewShopSubCategoryBase::Describe(f);
    f.Optional("_gridLayout", _gridLayout);
}

void ShopFreeResourcesSubCategory::Setup(const std::shared_ptr<ShopFreeResourcesSubCategoryInfo>& info) {
    if (_gridLayout && info->Spacing) _gridLayout->SetSpacing(Vector2(*info->Spacing));
}

// Yields one item for each shop entry, in the service's order, apart from those whose active
// rewards grant tickets.
std::vector<ShopItemPtr> ShopFreeResourcesSubCategory::GenerateItems() {
    std::vector<ShopItemPtr> items;
    for (const FreeResourceConfigEntry* entry : _free->GetShopEntries()) {
        const FreeResourceParams* band = _free->GetActiveParams(entry->UniqueId);
        // An entry without active params is kept; the ticket test needs a band to look at.
        if (band && CurrencyReward::AnyGrantsTickets(band->Rewards)) continue;
        auto item = std::make_shared<ShopFreeResourceItemInfo>();
        // A missing or empty variant falls back on the default. The popup looks up the card prefab
        // by this type name and skips an item whose type is empty.
        item->TypeName = entry->ItemVariant && !entry->ItemVariant->empty()
                             ? *entry->ItemVariant
                             : FreeResourceConfigEntry::DefaultItemVariant;
        item->UniqueId = entry->UniqueId;
        item->Icon = ResolveIcon(entry->UniqueId);
        items.push_back(std::move(item));
    }
    return items;
}

// The first currency reward decides the icon, and rewards of other kinds are passed over. With a
// skin, then Coins, then another currency, the result is the Coins icon as a pile; any currency
// but Coins is drawn single. Without rewards, or without a currency among them, there is no icon.
IconData ShopFreeResourcesSubCategory::ResolveIcon(const std::string& uniqueId) const {
    const RewardList* rewards = _free->GetRewards(uniqueId);
    if (!rewards) return IconData::None();
    for (const RewardPtr& reward : *rewards)
        if (const auto* currency = reward ? reward->As<CurrencyReward>() : nullptr)
            return {std::string(EnumName(currency->Currency)),
                    currency->Currency == Currency::Coins ? IconTier::Pile : IconTier::Single};
    return IconData::None();
}

} // namespace Vostrelin
