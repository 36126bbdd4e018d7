#pragma once

#include "game/swag/skins/SkinConfig.h"

namespace Vostrelin {

/// The catalogue of skins. A skin whose bundle is switched off is hidden, with those that grow out of it, from a
/// player who does not own it.
class SkinsDatabase {
public:
    using SkinList = std::vector<const SkinConfig*>;

    /// Everyone owns it.
    const SkinConfig& DefaultSkin() const { return *_defaultSkin; }
    /// Those that the player may see.
    const SkinList& Skins() const;
    /// The same, with the default skin first.
    SkinList AllSkins() const;
    SkinList SkinsOf(SkinCharacter character) const;
    /// Falls back to the default skin.
    const SkinConfig& GetById(std::string_view id) const;
    /// The skin of that character which needs no pet level.
    const std::string& BaseSkinIdOf(const SkinConfig& skin) const;

    /// `isHidden` is asked about base skins, and again after each invalidation.
    void SetHiddenFilter(std::function<bool(const std::string& baseSkinId)> isHidden);
    void InvalidateEnabledSkins() { _enabledSkins.reset(); }

    void Describe(Fields& f);

private:
    SkinList BuildEnabledSkins() const;

    Asset<SkinConfig> _defaultSkin;
    std::vector<Asset<SkinConfig>> _skins;
    std::function<bool(const std::string&)> _isHidden;
    mutable std::optional<SkinList> _enabledSkins;
};

} // namespace Vostrelin
