/*
 * Builds the list of visible skins on demand and keeps it until it is invalidated; the public
 * lookups go through that list. Visibility is decided per base skin, so a base and its grown forms
 * appear or vanish together.
 */
#include "game/swag/skins/SkinsDatabase.h"

namespace Vostrelin {

void SkinsDatabase::Describe(Fields& f) {
    f("_defaultSkin", _defaultSkin);
    f("_skins", _skins);
    // Empty entries must go, since the code below dereferences each asset unchecked.
    std::erase(_skins, Asset<SkinConfig>());
}

void SkinsDatabase::SetHiddenFilter(std::function<bool(const std::string&)> isHidden) {
    _isHidden = std::move(isHidden);
    InvalidateEnabledSkins();
}

const SkinsDatabase::SkinList& SkinsDatabase::Skins() const {
    if (!_enabledSkins) _enabledSkins = BuildEnabledSkins();
    return *_enabledSkins;
}

SkinsDatabase::SkinList SkinsDatabase::BuildEnabledSkins() const {
    SkinList enabled;
    for (const auto& skin : _skins) {
        const std::string& baseId = BaseSkinIdOf(*skin);
        if (baseId == _defaultSkin->skinId || !_isHidden || !_isHidden(baseId)) enabled.push_back(skin.Get());
    }
    return enabled;
}

SkinsDatabase::SkinList SkinsDatabase::AllSkins() const {
    SkinList all{_defaultSkin.Get()};
    // The default skin is already in front, so it is left out of the copy to avoid a duplicate.
    std::ranges::remove_copy(Skins(), std::back_inserter(all), _defaultSkin.Get());
    return all;
}

SkinsDatabase::SkinList SkinsDatabase::SkinsOf(SkinCharacter character) const {
    SkinList skins = AllSkins();
    std::erase_if(skins, [&](const SkinConfig* skin) { return skin->character != character; });
    return skins;
}

const SkinConfig& SkinsDatabase::GetById(std::string_view id) const {
    const auto found = std::ranges::find(Skins(), id, &SkinConfig::skinId);
    // A hidden skin counts as unknown here.
    return found != Skins().end() ? **found : DefaultSkin();
}

const std::string& SkinsDatabase::BaseSkinIdOf(const SkinConfig& skin) const {
    if (skin.UnlockTamagochiLevel() == 0) return skin.skinId;
    if (_defaultSkin->character == skin.character) return _defaultSkin->skinId;
    // Searches `_skins` and not Skins(), because the visible list is itself built from this
    // answer.
    for (const auto& other : _skins)
        if (other->character == skin.character && other->UnlockTamagochiLevel() == 0) return other->skinId;
    return skin.skinId;
}

} // namespace Vostrelin
