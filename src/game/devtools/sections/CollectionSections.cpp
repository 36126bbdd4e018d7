/*
 * Builds the debug sections for skins, three kinds of swag box and promo codes. The box sections
 * share AddBoxCheats, which shows the free-resource state and opens a box either through its popup
 * or silently with the drops logged. The swag section also lists what is worn, runs a check of the
 * equipment rules, and has a button for each owned item. Lists of skins and items are read once,
 * while a section is built, whereas status texts and presses ask the services again.
 */
#include "engine/core/Enum.h"
#include "game/backend/BackendConfig.h"
#include "game/backend/PlayFabSession.h"
#include "game/backend/promo/PromoCodesService.h"
#include "game/devtools/sections/Sections.h"
#include "game/levels/LevelController.h"
#include "game/shop/FreeResourcesService.h"
#include "game/swag/SwagBoxPopupController.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {
namespace {

constexpr double BoxPopupDelaySeconds = 2;

std::string Joined(const std::vector<std::string>& ids) {
    return ids.empty() ? std::string() : fmt::format("{}", fmt::join(ids, ", "));
}

void LogRollResult(const SwagBoxRollResult& result) {
    if (!result.Success()) {
        Log::Info("[DEV] Swag box not opened (feature locked or no boxes configured)");
        return;
    }
    std::string line = fmt::format("[DEV] {} box opened, {} item(s):", EnumName(result.BoxType), result.Drops.size());
    for (const SwagBoxDrop& drop : result.Drops)
        line += fmt::format("\n  {} ({}), isNew={}", drop.Item->displayName, EnumName(drop.Item->rarity),
                            drop.IsNew ? "True" : "False");
    Log::Info("{}", line);
}

Task<> OpenBoxWithPopupAsync(CheatUtility* cheats, SwagBoxType boxType) {
    // Asked before the delay, so that a box with nothing to give is reported at once and no popup
    // appears empty two seconds later.
    if (!cheats->Swag()->CanOpenBox()) {
        Log::Info("[DEV] {} box has nothing to give (feature locked or empty pool).", EnumName(boxType));
        co_return;
    }
    co_await Delay(BoxPopupDelaySeconds);
    PopupService& popups = *cheats->Popups();
    // The order is prepare, set up, open: the popup must know its box type and origin before it
    // comes up.
    const auto [handle, popup] = popups.PrepareModal<SwagBoxPopupController>();
    popup->Setup(boxType, SwagBoxOrigin("cheat"));
    co_await popups.OpenPreparedModal(popup, {}, true);
}

/// Added only while the services are there, which the rows then take for granted.
void AddBoxCheats(DebugSection& section, CheatUtility* cheats, SwagBoxType boxType, std::string poolId) {
    section.AddDynamicInfo([cheats, poolId] {
        FreeResourcesService* free = cheats ? cheats->FreeResources() : nullptr;
        // The pool may have no config, and its counters are read only once it is known to have
        // one.
        if (!free || !free->HasConfig(poolId))
            return poolId + " RV: no free-resource config (no shop item for this box yet)";
        return fmt::format("{} RV: remaining={}, onCooldown={}, nextFree={}", poolId, free->GetRemaining(poolId),
                           free->IsOnCooldown(poolId) ? "True" : "False",
                           free->IsNextPurchaseFree(poolId) ? "True" : "False");
    });
    section.AddButton(fmt::format("Reset {} RV Counter (Free)", poolId), [cheats, poolId] {
        if (!cheats || !cheats->FreeResources()) return;
        cheats->FreeResources()->ResetCooldown(poolId);
        Log::Info("[DEV] {} free-resource cooldown reset — next purchase is free.", poolId);
    });
    // Button labels use the enum's name while the free-resource rows use poolId, which is also the
    // key for the service, so the two may read differently for the same box.
    const std::string name = EnumName(boxType);
    section.AddButton(fmt::format("Open {} Box (popup)", name),
                      [cheats, boxType] { OpenBoxWithPopupAsync(cheats, boxType).Forget(); });
    // Opens the box right away, with no delay or popup; the log is the only place where the drops
    // can be seen.
    section.AddButton(fmt::format("Open {} Box (silent)", name),
                      [cheats, boxType] { LogRollResult(cheats->Swag()->OpenBox(boxType, SwagBoxOrigin("cheat"))); });
}

/// Equips every fitting owned item in turn and checks that each slot then holds it alone. It changes what is worn.
void CheckSlotRules(CheatUtility* cheats) {
    if (!cheats || !cheats->SwagConfig()) {
        Log::Error("[DEV] Check Slot Rules: no SwagBoxesConfig available.");
        return;
    }
    SwagBoxService& swag = *cheats->Swag();
    const SwagBoxesConfig& config = *cheats->SwagConfig();
    int failures = 0;
    // Counts and logs a broken rule but does not stop, so one run reports them all. The message is
    // formatted even when the rule holds.
    const auto rule = [&](bool held, const std::string& message) {
        if (held) return;
        ++failures;
        Log::Error("[DEV] Slot rule broken: {}", message);
    };
    // The owned list can hold an id more than once; each is tested once, in the order first met.
    // Working on a copy also keeps the loop apart from the equipping it causes.
    std::vector<std::string> owned;
    for (const std::string& id : swag.OwnedIds())
        if (std::ranges::find(owned, id) == owned.end()) owned.push_back(id);
    for (const std::string& id : owned) {
        const SwagBoxItemConfig* item = config.GetById(id);
        // An id the config does not know, or a type that belongs to no slot, gives no value and is
        // skipped without counting as a failure.
        const auto slot = item ? EquipSlots::Of(item->itemType) : std::nullopt;
        if (!slot) continue;
        const std::string slotName = EnumName(*slot);
        // For an item of another character the expected result is turned round: being refused is
        // the pass.
        if (!swag.FitsSelectedCharacter(*item)) {
            rule(!swag.TryEquip(id, false),
                 fmt::format("'{}' ({}) went onto the wrong character.", id, EnumName(item->character)));
            continue;
        }
        const SwagBoxItemConfig* before = swag.GetEquipped(*slot);
        // Who held the slot has to be noted before the equip below replaces it.
        const std::string earlier = before ? before->id : "";
        rule(swag.TryEquip(id, false), fmt::format("'{}' could not be equipped into {}.", id, slotName));
        const SwagBoxItemConfig* now = swag.GetEquipped(*slot);
        rule(now && now->id == id,
             fmt::format("'{}' is not in {} after equipping (found '{}').", id, slotName, now ? now->id : ""));
        // If the same item was already worn, it rightly stays equipped, so only a different
        // earlier one must be gone: with A worn, equipping B has to take A off.
        if (!earlier.empty() && earlier != id)
            rule(!swag.IsEquipped(earlier),
                 fmt::format("'{}' stayed equipped after '{}' took over {}.", earlier, id, slotName));
    }
    rule(swag.EquippedSlotCount() <= std::ssize(EquipSlots::All),
         fmt::format("{} filled slots for {} slots.", swag.EquippedSlotCount(), EquipSlots::All.size()));
    for (const EquipSlot slot : EquipSlots::All) {
        // Counts from the plain list of equipped ids, because asking for a slot's item gives at
        // most one and would hide a second. Items that do not fit the selected character are left
        // out. A count of 0 or 1 passes.
        const auto worn = std::ranges::count_if(swag.EquippedIds(), [&](const std::string& id) {
            const SwagBoxItemConfig* item = config.GetById(id);
            return item && EquipSlots::Of(item->itemType) == slot && swag.FitsSelectedCharacter(*item);
        });
        rule(worn < 2, fmt::format("{} items worn in {}.", worn, EnumName(slot)));
    }
    if (failures > 0)
        Log::Info("[DEV] Check Slot Rules: {} failure(s) — see errors above.", failures);
    else
        Log::Info("[DEV] Check Slot Rules: OK. Equipped: {}", Joined(swag.EquippedIds()));
}

} // namespace

DebugSection& SkinsDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Skins");
    if (!Ready(cheats)) return section;
    for (const auto& skin : cheats->Skins()->GetAllSkins()) {
        const std::string id = skin->skinId;
        const std::string name = skin->displayName;
        section.AddButton(fmt::format("{} ({})", name, id), [cheats, id, name] {
            // Checked again at the press, as the button may be used long after the section was
            // built.
            if (!Ready(cheats)) return;
            // Unlocked first so that the selection is not of a locked skin, and applied last so
            // that the level shows the new choice.
            cheats->Skins()->ForceUnlock(id);
            cheats->Skins()->Select(id, "cheat");
            cheats->Level()->ApplySelectedSkin();
            Log::Info("[DEV] Skin applied: {}", name);
        });
    }
    return section;
}

DebugSection& SwagDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Swag Boxes");
    // The rows below use the swag service without a check and rely on this line for it.
    if (!Ready(cheats) || !cheats->Swag()) return section;
    AddBoxCheats(section, cheats, SwagBoxType::Swag, "SwagBox");
    section.AddDynamicInfo([cheats] {
        const SwagBoxService& swag = *cheats->Swag();
        std::string text = fmt::format("Slots {}/{}", swag.EquippedSlotCount(), EquipSlots::All.size());
        for (const EquipSlot slot : EquipSlots::All) {
            const SwagBoxItemConfig* item = swag.GetEquipped(slot);
            text += fmt::format("\n  {}: {}", EnumName(slot), item ? item->id : "-");
        }
        return text;
    });
    section.AddButton("Check Slot Rules", [cheats] { CheckSlotRules(cheats); });
    section.AddButton("Own All Items", [cheats] {
        const int granted = cheats->Swag()->GrantAllItems();
        Log::Info("[DEV] Own All Items: +{}. Owned now: {}", granted, Joined(cheats->Swag()->OwnedIds()));
    });
    section.AddButton("Reset All Items (wipe inventory)", [cheats] {
        cheats->Swag()->ResetAllItems();
        Log::Info("[DEV] Reset All Items. Owned now: {}", Joined(cheats->Swag()->OwnedIds()));
    });
    std::vector<std::string> owned;
    for (const std::string& id : cheats->Swag()->OwnedIds())
        if (std::ranges::find(owned, id) == owned.end()) owned.push_back(id);
    // One button per item owned right now. Items granted or wiped by the buttons above change
    // these rows only when the section is built again.
    for (const std::string& id : owned) {
        const bool equipped = cheats->Swag()->IsEquipped(id);
        section.AddButton(fmt::format("{} {}", equipped ? "Unequip" : "Equip", id), [cheats, id] {
            SwagBoxService& swag = *cheats->Swag();
            // The label was fixed when the row was made, but the press goes by the present state.
            // An "Equip" button pressed twice therefore equips the item and then takes it off
            // again.
            const bool done = swag.IsEquipped(id) ? swag.Unequip(id) : swag.TryEquip(id, false);
            Log::Info("[DEV] Toggle '{}': {}. Equipped now: {}", id, done ? "True" : "False",
                      Joined(swag.EquippedIds()));
        });
    }
    return section;
}

DebugSection& GigaMogDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("GigaMog Boxes");
    // Without the service the section is still added, but stays empty.
    if (Ready(cheats) && cheats->Swag()) AddBoxCheats(section, cheats, SwagBoxType::GigaMog, "GigaMogBox");
    return section;
}

DebugSection& SigmaBoxDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Sigma Boxes");
    if (Ready(cheats) && cheats->Swag()) AddBoxCheats(section, cheats, SwagBoxType::Sigma, "SigmaBox");
    return section;
}

DebugSection& PromoCodesDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Promo Codes");
    if (!Ready(cheats) || !cheats->PromoCodes()) return section;
    // The rows keep this reference, so the service has to outlive the section.
    PromoCodesService& promo = *cheats->PromoCodes();
    // The backend config is optional here; without it the title is shown as "-".
    const auto* backend = cheats->Services().TryResolve<BackendConfig>();
    const std::string title = backend ? backend->titleId : "-";
    section.AddDynamicInfo([&promo, title] { return promo.DevDescribe(title); });
    // The last code entered lives as long as the panel's game.
    struct LastCode final : System {
        std::string code;
    };
    section.AddInput(
        "Redeem code", [] { return GetSystem<LastCode>().code; },
        [&promo](std::string code) {
            // Stored as a copy before the text is moved into the task below, so the field goes on
            // showing what was entered.
            GetSystem<LastCode>().code = code;
            // The service and the code are passed as parameters and not captured: a coroutine
            // keeps its parameters, while the captures would vanish with this temporary lambda at
            // the end of the statement, before the redeem has finished.
            [](PromoCodesService& service, std::string entered) -> Task<> {
                const PromoRedeemOutcome outcome = co_await service.RedeemAsync(entered);
                Log::Info("[DEV] Redeem '{}' -> {}", entered, outcome.ToString());
                // Delivery is started only if the redeem queued something, and runs on its own
                // without holding up this task.
                if (outcome.Enqueued) service.DeliverPendingWhenIdleAsync().Forget();
            }(promo, std::move(code))
                                                                       .Forget();
        });
    section.AddButton("Deliver pending rewards", [&promo] { promo.DeliverPendingWhenIdleAsync().Forget(); });
    section.AddButton("Re-login PlayFab", [&promo] { promo.ResetSession(); });
    section.AddButton("Clear local promo data", [&promo] { promo.ClearLocalData(); });
    return section;
}

} // namespace Vostrelin
