/*
 * Reads the catalogue of swag items and answers look-ups in it. Describe loads the items first and
 * then turns the ids of the Sigma sets and modifiers into pointers to them. Look-ups also return
 * pointers into _items, so that vector must not grow or move once it is read.
 */
#include "game/swag/SwagBoxesConfig.h"

#include "engine/render/MeshRenderer.h"
#include "game/device/light/LightOverride.h"
#include "game/swag/skins/SkinConfig.h"

namespace Vostrelin {

// A skin item takes its character from the skin and ignores its own field.
SkinCharacter SwagBoxItemConfig::Character() const {
    return IsSkinItem() ? skin->character : character;
}

// The popup model comes first, then the worn model if it has a mesh, even an inactive one. A worn
// model without a mesh would show nothing, so the result is empty.
Template SwagBoxItemConfig::PopupPrefab() const {
    if (uiPrefab) return uiPrefab;
    return pigPrefab && pigPrefab.Prototype().GetInChildren<MeshRenderer>(Search::IncludeInactive) ? pigPrefab
                                                                                                   : Template();
}

void SwagBoxItemConfig::Describe(Fields& f) {
    // Read before "icon" and "pigPrefab", so that an item can name a model and still replace
    // either of the two with its own.
    std::optional<std::string> model;
    f("model", model);
    if (model) {
        pigPrefab = Template::FromJson({{"model", *model}}, *model);
        icon = Sprite("model:" + *model);
    }
    f("id", id);
    f("displayName", displayName);
    f("icon", icon);
    f("iconScale", iconScale);
    f("rarity", rarity);
    f("itemType", itemType);
    f("character", character);
    f.Optional("pigPrefab", pigPrefab);
    f("keepsUpright", keepsUpright);
    f("hindShoeOffset", hindShoeOffset);
    f.Optional("skin", skin);
    f.Optional("uiPrefab", uiPrefab);
    f("iconInPreview", iconInPreview);
    f("effects", effects);
    f("leagueExclusive", leagueExclusive);
    f("prop", prop);
    f.Require(!id.empty(), "an item needs an id");
}

void SwagBoxesConfig::RaritySettings::Describe(Fields& f) {
    f("backgroundColor", backgroundColor);
    f("mysteryIcon", mysteryIcon);
    f("mysteryBackground", mysteryBackground);
    f("mysteryLabelColor", mysteryLabelColor);
}

void SwagBoxesConfig::Describe(Fields& f) {
    OrderedMap<std::string, std::vector<std::string>> sets;
    std::vector<std::string> modifiers;
    f("_items", _items);
    f("_sigmaSets", sets);
    f("_sigmaModifiers", modifiers);
    f.Optional("_setPreviewPig", _setPreviewPig);
    f.Optional("_popupLightOverrides", _popupLightOverrides);
    f("_raritySettings", _raritySettings);
    // The sets and modifiers are local lists of ids, filled by reading, so there is nothing to
    // resolve otherwise.
    if (!f.IsReading()) return;

    for (const auto& [name, ids] : sets)
        _sigmaSets.push_back({name, Resolve(f, ids)});
    _sigmaModifiers = Resolve(f, modifiers);
}

// Keeps the order of the ids and reports an unknown one by name through Require. It searches
// _items, which must be loaded by then.
SwagItems SwagBoxesConfig::Resolve(Fields& f, const std::vector<std::string>& ids) const {
    SwagItems items;
    for (const std::string& id : ids)
        f.Require(items.emplace_back(GetById(id)) != nullptr, "there is no item \"" + id + '"');
    return items;
}

// Searches from the front, so the first of two equal ids wins. Null when there is none.
const SwagBoxItemConfig* SwagBoxesConfig::GetById(std::string_view id) const {
    const auto item = std::ranges::find(_items, id, &SwagBoxItemConfig::id);
    return item != _items.end() ? &*item : nullptr;
}

SwagItems SwagBoxesConfig::ItemsWhere(const std::function<bool(const SwagBoxItemConfig&)>& wanted) const {
    SwagItems items;
    for (const SwagBoxItemConfig& item : _items)
        if (wanted(item)) items.push_back(&item);
    return items;
}

SwagItems SwagBoxesConfig::GetItemsOfRarity(SwagRarity rarity) const {
    return ItemsWhere([rarity](const SwagBoxItemConfig& item) { return item.rarity == rarity; });
}

// White when the rarity has no settings.
Color SwagBoxesConfig::GetBackgroundColor(SwagRarity rarity) const {
    const RaritySettings* settings = GetRaritySettings(rarity);
    return settings ? settings->backgroundColor : Color::White;
}

} // namespace Vostrelin
