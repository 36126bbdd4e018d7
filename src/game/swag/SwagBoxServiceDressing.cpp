/*
 * Shows worn items as models on rigs and adds their effects to the flight config. The pig's and
 * the tamagochi's rigs are remembered with the nodes spawned on them, so that a change of
 * equipment can destroy those nodes and dress the rigs again. Previews and looks go through the
 * same `SpawnVisuals` but are not remembered. While the feature is closed, `WornIds` is empty, so
 * there are neither models nor bonuses from worn items.
 */
#include "game/flight/PigController.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagPigSkinItemHolder.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {
namespace {

constexpr float FlightShare = 0.5f;
constexpr float ModifierFlightShare = 7.0f / 17;

// Climbs the parents until a name matches or the root is passed, so a holder deep below a "feet_b"
// node counts too.
bool OnHindPaw(const Node* holder) {
    return holder && (holder->Name().starts_with("feet_b") || OnHindPaw(holder->ParentPointer()));
}

Ref<Node> SpawnAt(Node& holder, const SwagBoxItemConfig& item) {
    auto* mount = holder.GetInParent<SwagPigSkinItemHolder>();
    NodePose pose = mount && item.keepsUpright ? mount->UprightPose() : NodePose();
    // Added after the pose is chosen, so the offset shifts an upright pose as well as the default
    // one.
    if (item.itemType == SwagItemType::Shoes && OnHindPaw(&holder)) pose.position += item.hindShoeOffset;
    const Ref<Node> model = PigAttachmentSpawner::Spawn(holder, item.pigPrefab, pose);
    if (mount) mount->PoseItem(*model, item.id);
    return model;
}

} // namespace

// An effect of 34 counts as 14 on a Modifier item and as 17 on one of another rarity.
float SwagBoxService::FlightValue(const Item& item, const LevelEffect& effect) {
    return effect.value * (item.rarity == SwagRarity::Modifier ? ModifierFlightShare : FlightShare);
}

// The equipped ids hold the items of both characters, so those of the one not selected are left
// out.
void SwagBoxService::ApplyToRuntimeConfig(PigFlightRuntimeConfig& config) const {
    for (const std::string& id : WornIds())
        if (const Item* item = _config.GetById(id); item && FitsSelectedCharacter(*item))
            for (const LevelEffect& effect : item->effects)
                effect.ApplyBonusTo(config, FlightValue(*item, effect));
}

void SwagBoxService::ApplyToPig(PigController& pig) {
    DressNew(_pigView, pig.SkinRefs());
}

void SwagBoxService::ApplyToTamagochi(SkinReferences& rig) {
    DressNew(_tamagochiView, Ref<SkinReferences>(rig));
}

void SwagBoxService::DressNew(DressedView& view, const Ref<SkinReferences>& rig) const {
    // The models of a skin that was just replaced go with it; only a rig dressed again loses its own.
    if (view.rig != rig) view.visuals.clear();
    view.rig = rig;
    Redress(view);
}

void SwagBoxService::RespawnEquippedVisuals() {
    Redress(_pigView);
    Redress(_tamagochiView);
}

// The list is emptied before new models are spawned, so each node is destroyed once and none is
// kept for a view without a rig.
void SwagBoxService::Redress(DressedView& view) const {
    for (const Ref<Node>& visual : std::exchange(view.visuals, {}))
        if (visual) visual->Destroy();
    if (view.rig) view.visuals = SpawnVisuals(*view.rig, SelectedCharacter(), WornIds());
}

void SwagBoxService::DressPreview(SkinReferences& rig, SkinCharacter character) const {
    SpawnVisuals(rig, character, WornIds());
}

void SwagBoxService::DressLook(SkinReferences& rig, SkinCharacter character, const Ids& ids) const {
    SpawnVisuals(rig, character, ids);
}

std::vector<Ref<Node>> SwagBoxService::SpawnVisuals(SkinReferences& rig, SkinCharacter character,
                                                    const Ids& ids) const {
    SwagItems items;
    for (const std::string& id : ids)
        if (const Item* item = _config.GetById(id); item && item->Character() == character) items.push_back(item);

    // Parts of items not in the list are switched off here. This has to run even for an empty
    // list, or the parts of items taken off would stay visible.
    for (const SwagSkinPart& part : rig.SwagSkinParts())
        if (part.part) part.part->SetActive(std::ranges::count(items, part.item, &Item::id) > 0);

    std::vector<Ref<Node>> spawned;
    // Counts per item type and starts from 0 on each call, so that items of one type spread over
    // its holders.
    std::map<SwagItemType, size_t> nextHolder;
    for (const Item* item : items) {
        // Skipped before a holder is picked, so an item without a prefab uses up no turn and
        // causes no warning.
        if (!item->pigPrefab) continue;
        std::vector<Ref<Node>> holders = HoldersFor(rig, *item, nextHolder[item->itemType]);
        std::erase(holders, nullptr);
        if (holders.empty())
            Log::Warning("[SwagBoxService] Skin has no {} holders for '{}'.", EnumName(item->itemType), item->id);
        for (const Ref<Node>& holder : holders)
            spawned.push_back(SpawnAt(*holder, *item));
    }
    return spawned;
}

// A prop item goes to its prop's holder; without a config, the item's `prop` itself serves as the
// holder's id. Shoes go on every holder of their type, other items on one. The result may contain
// nulls, which the caller removes.
std::vector<Ref<Node>> SwagBoxService::HoldersFor(const SkinReferences& rig, const Item& item,
                                                  size_t& nextHolder) const {
    if (!item.prop.empty()) {
        const PropConfig* prop = _props->GetPropConfig(item.prop);
        return {rig.GetPropHolderById(prop ? prop->Holder : item.prop)};
    }
    std::vector<Ref<Node>> holders;
    for (const Ref<SwagPigSkinItemHolder>& mount : rig.GetSwagHolders(item.itemType))
        holders.emplace_back(mount ? Ref<Node>(mount->ItemHolder()) : nullptr);
    // The test for an empty list also keeps the remainder below from dividing by 0.
    if (item.itemType == SwagItemType::Shoes || holders.empty()) return holders;
    // Wraps around: with two holders, three items of a type land on 0, 1 and 0.
    return {holders[nextHolder++ % holders.size()]};
}

} // namespace Vostrelin
