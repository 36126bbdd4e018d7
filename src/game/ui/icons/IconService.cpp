/*
 * Resolves an icon id or a currency, together with a tier, to a sprite. An id is tried among the
 * icon entries first and then read as a currency, while the Currency overload goes straight to the
 * currency entries. Either way the chosen entry's rows go through FindClosestTierIcon, and a null
 * row becomes an empty sprite. Swag items take a separate path through the optional swag box
 * config.
 */
#include "game/ui/icons/IconService.h"

#include "engine/core/Strings.h"
#include "game/swag/SwagBoxesConfig.h"

namespace Vostrelin {

namespace {

// Rows may come in any order. With rows for Single and Bundle and a request for Pile, Single wins,
// because a lower tier is preferred. The result points into the config's list, so it must not be
// kept past a change to that list.
const TierIcon* FindClosestTierIcon(const std::vector<TierIcon>& rows, IconTier tier, std::string_view label) {
    const TierIcon* lower = nullptr;
    const TierIcon* higher = nullptr;
    for (const TierIcon& row : rows) {
        // A row without artwork is passed over even if its tier matches, so that another tier can
        // stand in for it.
        if (!row.Icon) continue;
        if (row.Tier == tier) return &row;
        // Nearness follows the declaration order of IconTier, so reordering that enum changes the
        // fallbacks.
        if (row.Tier < tier && (!lower || row.Tier > lower->Tier)) lower = &row;
        if (row.Tier > tier && (!higher || row.Tier < higher->Tier)) higher = &row;
    }
    if (lower)
        Log::Warning("[IconService] No '{}' icon for '{}'. Falling back to '{}'.", EnumName(tier), label,
                     EnumName(lower->Tier));
    else if (higher)
        Log::Warning("[IconService] No '{}' or lower icon for '{}'. Falling back up to '{}'.", EnumName(tier), label,
                     EnumName(higher->Tier));
    else
        Log::Warning("[IconService] No valid icons found for '{}'.", label);
    return lower ? lower : higher;
}

/// By its exact name or its number.
std::optional<Currency> ParseCurrency(std::string_view id) {
    for (const Currency currency : EnumValues<Currency>())
        if (id == EnumName(currency) || Strings::ParseInt(id) == static_cast<int>(currency)) return currency;
    return std::nullopt;
}

bool HasRows(const auto* entry) {
    return entry && !entry->TierIcons.empty();
}

Sprite ColourOf(const TierIcon* row) {
    return row ? row->Icon : Sprite();
}

// The view points into the data, which must outlive it. Only an empty id is replaced by the
// fallback; an unknown id is not.
std::string_view IdOf(const IconData& data) {
    return data.IsValid() ? std::string_view(data.Id) : IconService::FallbackIconId;
}

} // namespace

Sprite IconService::Get(const IconData& data) const {
    return Get(IdOf(data), data.Tier);
}

Sprite IconService::Get(std::string_view id, IconTier tier) const {
    return ColourOf(FindTierIcon(id, tier));
}

Sprite IconService::Get(Currency currency, IconTier tier) const {
    if (const auto* entry = _config.GetCurrencyEntry(currency); HasRows(entry))
        return ColourOf(FindClosestTierIcon(entry->TierIcons, tier, EnumName(currency)));
    Log::Warning("[IconService] No icons configured for currency '{}'.", EnumName(currency));
    return {};
}

Sprite IconService::GetBw(const IconData& data) const {
    return GetBw(IdOf(data), data.Tier);
}

Sprite IconService::GetBw(std::string_view id, IconTier tier) const {
    const TierIcon* row = FindTierIcon(id, tier);
    // The row was chosen by its coloured icon, so one with only a black-and-white picture is never
    // reached.
    return row && row->BwIcon ? row->BwIcon : ColourOf(row);
}

Sprite IconService::GetSwagItem(const std::string& itemId) const {
    const auto* item = _swagBoxes ? _swagBoxes->GetById(itemId) : nullptr;
    return item ? item->icon : Sprite();
}

const TierIcon* IconService::FindTierIcon(std::string_view id, IconTier tier) const {
    // An entry without rows counts as absent and lets the currency lookup run. One whose rows all
    // lack artwork ends the search here with null.
    if (const auto* entry = _config.GetIconEntry(id); HasRows(entry))
        return FindClosestTierIcon(entry->TierIcons, tier, id);
    if (const auto currency = ParseCurrency(id))
        if (const auto* entry = _config.GetCurrencyEntry(*currency); HasRows(entry))
            return FindClosestTierIcon(entry->TierIcons, tier, EnumName(*currency));
    Log::Warning("[IconService] No icons configured for IconId '{}'.", id);
    return nullptr;
}

} // namespace Vostrelin
