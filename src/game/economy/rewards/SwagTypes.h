#pragma once

#include "game/economy/rewards/SkinCharacter.h"
#include "game/economy/rewards/SwagItemType.h"

#include <array>
#include <optional>
#include <string>

namespace Vostrelin {

enum class SwagRarity { Common, Rare, Legendary, Modifier, Promo };
enum class SwagBoxType { Swag, GigaMog, Sigma };
enum class EquipSlot { Paw, Cap, Neck, Jacket, Skin, Glasses };

namespace EquipSlots {

inline constexpr std::array All{EquipSlot::Neck, EquipSlot::Paw, EquipSlot::Cap, EquipSlot::Jacket, EquipSlot::Skin};

/// An item without a slot is never worn and never dropped.
std::optional<EquipSlot> Of(SwagItemType itemType);
std::string Title(EquipSlot slot);
/// The goat has its glasses where the pig has its skin.
EquipSlot ForCharacter(EquipSlot slot, SkinCharacter character);

} // namespace EquipSlots

/// Where a box or an item came from, for analytics.
struct SwagBoxOrigin {
    static constexpr char UnknownSource[] = "unknown";

    SwagBoxOrigin(std::string source = {}, std::string campaign = {}, std::string kind = {})
        : Source(source.empty() ? UnknownSource : std::move(source)), Campaign(std::move(campaign)),
          Kind(std::move(kind)) {}

    std::string Source;
    std::string Campaign;
    std::string Kind;
};

} // namespace Vostrelin
