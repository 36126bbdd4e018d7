#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Game.h"
#include "game/economy/rewards/SwagTypes.h"
#include "game/economy/upgrades/LevelEffect.h"

namespace Vostrelin {

class LightOverridesHolder;
struct SkinConfig;

/// One wearable item. In JSON, `"model": PATH` gives it both its `pigPrefab` and its `icon`.
struct SwagBoxItemConfig {
    /// Saves hold it, so it never changes.
    std::string id;
    std::string displayName;
    Sprite icon;
    float iconScale = 1;
    SwagRarity rarity = SwagRarity::Common;
    SwagItemType itemType = SwagItemType::Chain;
    SkinCharacter character = SkinCharacter::Pig;
    /// Empty for a skin item, and for an item that is modelled into the skin.
    Template pigPrefab;
    bool keepsUpright = false;
    Vector3 hindShoeOffset{0};
    /// The skin that a skin item stands for.
    Asset<SkinConfig> skin;
    /// The model as posed for popups, where that differs.
    Template uiPrefab;
    bool iconInPreview = false;
    std::vector<LevelEffect> effects;
    bool leagueExclusive = false;
    /// The prop that this item stands for: owning it gives the item, which is worn at that prop's holder.
    std::string prop;

    SkinCharacter Character() const;
    std::optional<EquipSlot> Slot() const { return EquipSlots::Of(itemType); }
    bool IsSkinItem() const { return itemType == SwagItemType::Skin && skin; }
    /// Empty when popups should show the icon.
    Template PopupPrefab() const;

    void Describe(Fields& f);
};

/// Items of the catalogue, which lives for the run.
using SwagItems = std::vector<const SwagBoxItemConfig*>;

struct SwagSetConfig {
    std::string displayName;
    SwagItems items;
};

/// The catalogue of swag items, in the order of look-ups and drop pools.
class SwagBoxesConfig {
public:
    struct RaritySettings {
        Color backgroundColor;
        Sprite mysteryIcon;
        Sprite mysteryBackground;
        Color mysteryLabelColor;

        void Describe(Fields& f);
    };

    const std::vector<SwagBoxItemConfig>& Items() const { return _items; }
    const std::vector<SwagSetConfig>& SigmaSets() const { return _sigmaSets; }
    /// These come only as a Sigma box's last reward.
    const SwagItems& SigmaModifiers() const { return _sigmaModifiers; }
    const Template& SetPreviewPig() const { return _setPreviewPig; }
    const Asset<LightOverridesHolder>& PopupLightOverrides() const { return _popupLightOverrides; }

    const SwagBoxItemConfig* GetById(std::string_view id) const;
    SwagItems ItemsWhere(const std::function<bool(const SwagBoxItemConfig&)>& wanted) const;
    /// In catalogue order.
    SwagItems GetItemsOfRarity(SwagRarity rarity) const;
    const RaritySettings* GetRaritySettings(SwagRarity rarity) const { return _raritySettings.Find(rarity); }
    Color GetBackgroundColor(SwagRarity rarity) const;

    void Describe(Fields& f);

private:
    SwagItems Resolve(Fields& f, const std::vector<std::string>& ids) const;

    std::vector<SwagBoxItemConfig> _items;
    std::vector<SwagSetConfig> _sigmaSets;
    SwagItems _sigmaModifiers;
    Template _setPreviewPig;
    Asset<LightOverridesHolder> _popupLightOverrides;
    OrderedMap<SwagRarity, RaritySettings> _raritySettings{{SwagRarity::Common, {{0.75f, 0.75f, 0.75f}}},
                                                           {SwagRarity::Rare, {{0.3f, 0.55f, 1}}},
                                                           {SwagRarity::Legendary, {{1, 0.65f, 0.1f}}},
                                                           {SwagRarity::Modifier, {{0.35f, 0.85f, 0.3f}}}};
};

} // namespace Vostrelin
