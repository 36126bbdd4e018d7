/*
 * Builds a row of icons with amounts from a reward list. `Setup` drops the previous row, lets
 * `Spawn` make the visuals, then puts them in order. `Spawn` merges the layers of overrides into
 * one look, picks the icon and the amount text, and hands them to a new `VisualizedReward`.
 * `_rewards` keeps track of the spawned visuals, so that `Clear` can destroy them before a new row
 * or with the component.
 */
#include "game/economy/rewards/RewardVisualizer.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutElement.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/economy/rewards/RewardResolver.h"

namespace Vostrelin {

REGISTER_COMPONENT(VisualizedReward);
REGISTER_COMPONENT(RewardVisualizer);

namespace {

// Returns a copy, so `Spawn` can merge further layers into the result without changing the map it
// came from.
template <class T>
T EntryOr(const std::map<std::string, T>& entries, const std::string& identifier, const T& fallback = {}) {
    const auto entry = entries.find(identifier);
    return entry == entries.end() ? fallback : entry->second;
}

} // namespace

// A layer can replace a value but not remove one: a Scale of 2 stays 2 when `other` has none.
void RewardVisualizationOverrides::MergeWithReplacement(const RewardVisualizationOverrides& other) {
    if (other.Scale) Scale = other.Scale;
    if (other.TextColor) TextColor = other.TextColor;
    if (other.Order) Order = other.Order;
    if (other.MaxWidth) MaxWidth = other.MaxWidth;
    if (other.Icon) Icon = other.Icon;
    if (other.Tier) Tier = other.Tier;
}

void RewardVisualizationOverrides::Describe(Fields& f) {
    f("Scale", Scale);
    f("TextColor", TextColor);
    f("Order", Order);
    f("MaxWidth", MaxWidth);
    f("Icon", Icon);
    f("IconTier", Tier);
}

void VisualizedReward::Describe(Fields& f) {
    f("_icon", _icon);
    f.Optional("_amountText", _amountText);
}

void VisualizedReward::Configure(RewardPtr reward, const Sprite& icon, const RewardVisualizationOverrides& overrides) {
    _reward = std::move(reward);
    // Without an override the order is 0, so a negative one places a reward after those that have
    // none.
    _order = overrides.Order.value_or(0);
    if (overrides.Scale) _icon->GetNode().SetLocalScale(Vector3(*overrides.Scale));
    if (overrides.TextColor && _amountText) _amountText->SetColor(*overrides.TextColor);
    if (overrides.MaxWidth) GetNode().GetOrAdd<LayoutElement>().SetPreferredWidth(*overrides.MaxWidth);
    _icon->SetSprite(icon);
    GetNode().SetActive(static_cast<bool>(icon));
}

void VisualizedReward::OverrideText(std::string text) {
    if (_amountText) _amountText->SetText(std::move(text));
}

void RewardVisualizer::Describe(Fields& f) {
    f("_root", _root);
    f("_rewardPrefab", _rewardPrefab);
    f("_rewardVisualsOverrides", _rewardVisualsOverrides);
    f("_defaultOverrides", _defaultOverrides);
    f("_visualizationOverrides", _visualizationOverrides);
}

void RewardVisualizer::Setup(const RewardList& rewards, const RewardsVisualizationSettings& settings) {
    Clear();
    // This is the plain `Amount` for a currency, so one with an amount of 0 is left out even if it
    // has a formula.
    for (const RewardPtr& reward : rewards)
        if (reward && reward->GetAmount() != 0) Spawn(reward, settings);
    // Stable, so equal orders keep the order of the list: A, B and C with orders 0, 5 and 0 come
    // out as B, A, C.
    std::ranges::stable_sort(_rewards, std::greater(), [](const auto& visual) { return visual->Order(); });
    for (int index = 0; const Ref<VisualizedReward>& visual : _rewards)
        visual->GetNode().SetSiblingIndex(index++);
}

void RewardVisualizer::Spawn(const RewardPtr& reward, const RewardsVisualizationSettings& settings) {
    const auto* money = reward->As<CurrencyReward>();
    const std::string identifier = money ? EnumName(money->Currency) : "";
    RewardVisualizationOverrides look = EntryOr(_defaultOverrides, identifier);
    look.MergeWithReplacement(settings.GlobalOverrides);
    look.MergeWithReplacement(EntryOr(_visualizationOverrides, identifier));
    look.MergeWithReplacement(EntryOr(settings.Overrides, identifier));

    Sprite icon = look.Icon.value_or(Sprite());
    // An empty override sprite counts as none. Skins and props get no picture here, so they stay
    // hidden unless a layer, such as the global overrides, brings an icon.
    if (!icon) icon = RewardIcons::Get(*reward, look.Tier.value_or(settings.Tier), *_iconService);
    const double amount = reward->GetAmount();
    const auto visual =
        Instantiate<VisualizedReward>(EntryOr(_rewardVisualsOverrides, identifier, _rewardPrefab), _root);
    visual->OverrideText(settings.AmountFormatter ? settings.AmountFormatter(*reward, amount)
                                                  : PriceFormatterUtility::FormatPrice(amount));
    visual->Configure(reward, icon, look);
    _rewards.push_back(visual);
}

void RewardVisualizer::Clear() {
    // The list is emptied before the nodes are destroyed, so `_rewards` does not refer to them
    // meanwhile. The check passes over visuals that are already gone.
    for (const Ref<VisualizedReward>& visual : std::exchange(_rewards, {}))
        if (visual) visual->GetNode().Destroy();
}

} // namespace Vostrelin
