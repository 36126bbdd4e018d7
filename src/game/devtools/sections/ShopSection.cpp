/*
 * Builds the debug menu's Shop section: a forced refresh of the daily shop, reveal previews by
 * rarity and a log of the bonus promo settings. A reveal button hands its rarity to PreviewReveal,
 * which picks an item and opens its popup.
 */
#include "engine/core/Enum.h"
#include "engine/core/Random.h"
#include "game/devtools/sections/Sections.h"
#include "game/liveops/BonusPromoService.h"
#include "game/shop/daily/DailyShopService.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/SwagItemRevealPopupController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

namespace {

/// Shows a random catalogue item of the rarity as newly won; nothing is given.
void PreviewReveal(CheatUtility* cheats, SwagRarity rarity) {
    SwagItems items = cheats->SwagConfig()->GetItemsOfRarity(rarity);
    // Works on a local list, so the catalogue keeps its skins; a rarity made up of skins alone
    // ends in the warning below.
    std::erase_if(items, [](const SwagBoxItemConfig* item) { return item->itemType == SwagItemType::Skin; });
    if (items.empty()) return Log::Warning("[Cheats] No {} swag items to reveal.", EnumName(rarity));
    PopupService& popups = *cheats->Popups();
    const auto [handle, popup] = popups.PrepareModal<SwagItemRevealPopupController>();
    // The popup is set up between being prepared and being opened, so it already has its item when
    // it shows. The draw needs the list not to be empty, which the check above ensures.
    popup->Setup(*items[Random::Range(0, static_cast<int>(items.size()))], true);
    popups.OpenPreparedModal(popup, {}, true).Forget();
}

} // namespace

DebugSection& ShopDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Shop");
    // Rows only when the services are there as the panel is built; the next build adds them.
    if (!Ready(cheats)) return section;
    // The button keeps this pointer from the build and does not look the service up again on a
    // tap.
    if (DailyShopService* dailyShop = cheats->DailyShop())
        section.AddButton("Refresh Daily Shop", [dailyShop] {
            dailyShop->ForceRefresh();
            Log::Info("[Cheats] Daily Shop marked for refresh.");
        });
    // A rarity missing from this list gets no preview button.
    if (cheats->SwagConfig())
        for (const SwagRarity rarity : {SwagRarity::Common, SwagRarity::Rare, SwagRarity::Legendary})
            section.AddButton(fmt::format("Reveal {} Item (preview)", EnumName(rarity)),
                              [cheats, rarity] { PreviewReveal(cheats, rarity); });
    section.AddButton("Log Bonus Promo Settings", [cheats] {
        if (BonusPromoConfigHolder* holder = cheats ? cheats->Services().TryResolve<BonusPromoConfigHolder>() : nullptr)
            Log::Info("[DEV] Bonus promo settings: {}", holder->GetRemoteConfig().ToJson());
    });
    return section;
}

} // namespace Vostrelin
