#include "game/ui/icons/IconsConfig.h"

#include "engine/core/Log.h"
#include "game/common/Collections.h"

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

const IconEntry* IconsConfig::GetIconEntry(std::string_view id) const {
    return FindBy(_icons, id, &IconEntry::Id);
}

const CurrencyIconEntry* IconsConfig::GetCurrencyEntry(Currency currency) const {
    return FindBy(_currencyIcons, currency, &CurrencyIconEntry::Currency);
}

void IconsConfig::Describe(Fields& f) {
    f("_currencyIcons", _currencyIcons);
    f("_icons", _icons);
    if (f.IsReading()) WarnOfDuplicates();
}

void IconsConfig::WarnOfDuplicates() const {
    for (const IconEntry& entry : _icons)
        if (GetIconEntry(entry.Id) != &entry)
            Log::Warning("[IconsConfig] Duplicate icon entry for {}, skipping.", entry.Id);
    for (const CurrencyIconEntry& entry : _currencyIcons)
        if (GetCurrencyEntry(entry.Currency) != &entry)
            Log::Warning("[IconsConfig] Duplicate currency entry for {}, skipping.", EnumName(entry.Currency));
}

} // namespace Vostrelin

void Vostrelin::IconData::Describe(Engine::Fields& f) {
    f("Id", Id);
    f("Tier", Tier);
}
