/*
 * Lists the configured shop ids for the free resource service, and puts the shop's lobby fragment
 * up or takes it down when the service switches that kind on or off.
 */
#include "game/shop/FreeResourceTypeHandlers.h"

#include "game/economy/rewards/rv/RvConfigHolder.h"
#include "game/ui/fragments/FragmentService.h"

namespace Vostrelin {

std::vector<std::string> ShopFreeResourceTypeHandler::GetUniqueIds() const {
    // Entries with an empty id are left out, as nothing could look them up.
    std::vector<std::string> ids;
    for (const FreeResourceConfigEntry& entry : _rvConfig.FreeResources().Entries)
        if (entry.IsShopEntry() && !entry.UniqueId.empty()) ids.push_back(entry.UniqueId);
    return ids;
}

void ShopFreeResourceTypeHandler::OnActivated() {
    _fragments.RegisterFragment(FragmentId::ShopFreeResources);
    Log::Info("[ShopFreeResourceTypeHandler] Activated — fragment registered.");
}

void ShopFreeResourceTypeHandler::OnDeactivated() {
    _fragments.UnregisterFragment(FragmentId::ShopFreeResources);
    Log::Info("[ShopFreeResourceTypeHandler] Deactivated — fragment unregistered.");
}

} // namespace Vostrelin
