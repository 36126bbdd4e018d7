/*
 * Lists the kinds of swag item, which `EquipSlots::Of` maps to slots.
 */
#pragma once

namespace Vostrelin {

enum class SwagItemType { Chain, Ring, Bracelet, NoseRing, EarRing, Mouth, Cap, Jacket, Skin, Shoes };

} // namespace Vostrelin
