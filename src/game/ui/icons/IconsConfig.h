#pragma once

#include "engine/json/Fields.h"
#include "engine/ui/Sprite.h"
#include "game/common/Currency.h"
#include "game/ui/icons/IconData.h"

#include <map>
#include <optional>

namespace Vostrelin {

struct TierIcon {
    IconTier Tier = IconTier::Single;
    Engine::Sprite Icon;
    Engine::Sprite BwIcon; ///< for locked looks; optional

    void Describe(Engine::Fields& f);
};

struct IconEntry {
    std::string Id;
    std::vector<TierIcon> TierIcons;

    void Describe(Engine::Fields& f);
};

struct CurrencyIconEntry {
    Vostrelin::Currency Currency = Vostrelin::Currency::Coins;
    std::vector<TierIcon> TierIcons;

    void Describe(Engine::Fields& f);
};

/// The artwork of currencies and of reward kinds. Of two entries for one thing, the first counts.
class IconsConfig {
public:
    const IconEntry* GetIconEntry(std::string_view id) const;
    const CurrencyIconEntry* GetCurrencyEntry(Currency currency) const;

    void Describe(Engine::Fields& f);

private:
    // Built on first use; the first entry of a thing wins, and each later one is warned of then.
    void BuildIconMapIfNeeded() const;
    void BuildCurrencyMapIfNeeded() const;

    std::vector<CurrencyIconEntry> _currencyIcons;
    std::vector<IconEntry> _icons;
    // Indices into the lists, which stay right when the config is copied.
    mutable std::optional<std::map<Currency, size_t>> _currencyMap;
    mutable std::optional<std::map<std::string, size_t, std::less<>>> _iconMap;
};

} // namespace Vostrelin
