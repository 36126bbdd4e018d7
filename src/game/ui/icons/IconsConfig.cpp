/*
 * Describes the icon lists for reading and writing, and answers lookups by id or currency. Each
 * getter first makes sure that its map exists, then turns the index found there into a pointer
 * into the list. Reading new data drops both maps, so the next lookup rebuilds them.
 */
#include "game/ui/icons/IconsConfig.h"

#include "engine/core/Log.h"

namespace Vostrelin {

using namespace Engine;

void TierIcon::Describe(Fields& f) {
    f("_tier", Tier);
    f("_icon", Icon);
    f("_bwIcon", BwIcon);
}

void IconEntry::Describe(Fields& f) {
    f("_id", Id);
    f("_tierIcons", TierIcons);
}

void CurrencyIconEntry::Describe(Fields& f) {
    f("_currency", Currency);
    f("_tierIcons", TierIcons);
}

// The pointer stays good only while the list is unchanged.
const IconEntry* IconsConfig::GetIconEntry(std::string_view id) const {
    BuildIconMapIfNeeded();
    const auto found = _iconMap->find(id);
    return found == _iconMap->end() ? nullptr : &_icons[found->second];
}

const CurrencyIconEntry* IconsConfig::GetCurrencyEntry(Currency currency) const {
    BuildCurrencyMapIfNeeded();
    const auto found = _currencyMap->find(currency);
    return found == _currencyMap->end() ? nullptr : &_currencyIcons[found->second];
}

void IconsConfig::Describe(Fields& f) {
    f("_currencyIcons", _currencyIcons);
    f("_icons", _icons);
    // Indices from the old lists could name the wrong entry, or one past the end of a shorter
    // list. Writing changes nothing, so the maps stay.
    if (!f.IsReading()) return;
    _currencyMap.reset();
    _iconMap.reset();
}

void IconsConfig::BuildIconMapIfNeeded() const {
    if (_iconMap) return;
    _iconMap.emplace();
    // For the ids a, b, a the map keeps a at 0 and b at 1, and index 2 is warned of, since emplace
    // leaves an existing key alone.
    for (size_t i = 0; i < _icons.size(); ++i)
        if (!_iconMap->emplace(_icons[i].Id, i).second)
            Log::Warning("[IconsConfig] Duplicate icon entry for {}, skipping.", _icons[i].Id);
}

void IconsConfig::BuildCurrencyMapIfNeeded() const {
    if (_currencyMap) return;
    _currencyMap.emplace();
    for (size_t i = 0; i < _currencyIcons.size(); ++i)
        if (!_currencyMap->emplace(_currencyIcons[i].Currency, i).second)
            Log::Warning("[IconsConfig] Duplicate currency entry for {}, skipping.",
                         EnumName(_currencyIcons[i].Currency));
}

} // namespace Vostrelin

void Vostrelin::IconData::Describe(Engine::Fields& f) {
    f("Id", Id);
    f("Tier", Tier);
}
