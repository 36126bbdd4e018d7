/*
 * Maps item types to the slots they are worn in, and slots to their titles. `Of` knows nothing of
 * the character and never returns Glasses; `ForCharacter` makes that swap afterwards.
 */
#include "game/economy/rewards/SwagTypes.h"

#include "engine/core/Enum.h"
#include "engine/core/Strings.h"

namespace Vostrelin {

std::optional<EquipSlot> EquipSlots::Of(SwagItemType itemType) {
    using enum SwagItemType;
    switch (itemType) {
    case Chain: return EquipSlot::Neck;
    case Ring:
    case Bracelet:
    case Shoes: return EquipSlot::Paw;
    case NoseRing:
    case EarRing:
    case Cap: return EquipSlot::Cap;
    case Jacket: return EquipSlot::Jacket;
    case Skin: return EquipSlot::Skin;
    // Mouth ends up here, as the one listed type without a slot.
    default: return std::nullopt;
    }
}

std::string EquipSlots::Title(EquipSlot slot) {
    switch (slot) {
    case EquipSlot::Paw: return "PAWS";
    case EquipSlot::Cap: return "HEAD";
    case EquipSlot::Neck: return "NECK";
    case EquipSlot::Jacket: return "JACKET";
    case EquipSlot::Skin: return "SKIN";
    case EquipSlot::Glasses: return "GLASSES";
    }
    // Reached only by a value outside the six slots, since each of them returns above.
    return Engine::Strings::ToUpper(Engine::EnumName(slot));
}

EquipSlot EquipSlots::ForCharacter(EquipSlot slot, SkinCharacter character) {
    return slot == EquipSlot::Skin && character == SkinCharacter::Goat ? EquipSlot::Glasses : slot;
}

} // namespace Vostrelin
