/*
 * Hangs sample outfits on skin rigs to check their mounts. Fill takes each skin in turn, removes
 * what an earlier run mounted and then asks the rig for the holder that matches each template's
 * type. Place makes the actual object, and the name prefix it adds is the only record of what was
 * mounted: ClearSkin finds objects by it and Place uses it to see that a holder is taken. Nothing
 * else is stored, apart from the grow level.
 */
#include "game/devtools/showcase/SkinMountPointsBoard.h"

#include "engine/scene/Scene.h"
#include "game/flight/body/outfit/HelmetsReferences.h"
#include "game/flight/body/outfit/ShoeReferences.h"
#include "game/flight/body/wings/WingsReferences.h"
#include "game/swag/PropsDatabase.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagPigSkinItemHolder.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {

REGISTER_COMPONENT(SkinMountPointsBoard);

void SkinMountPointsBoard::Describe(Fields& f) {
    f("_skins", _skins);
    f("_wings", _wings);
    f("_helmets", _helmets);
    f("_shoes", _shoes);
    f.Optional("_sled", _sled);
    f("_swag", _swag);
    f("_props", _props);
}

// The assigned skins win. If the list is empty or holds only empty slots, every skin in the
// current scene is used, inactive ones too.
std::vector<SkinReferences*> SkinMountPointsBoard::Skins() const {
    std::vector<SkinReferences*> skins;
    for (const Ref<SkinReferences>& skin : _skins)
        if (skin) skins.push_back(skin.Get());
    return skins.empty() ? Engine::Scene::Current().FindAll<SkinReferences>(Search::IncludeInactive) : skins;
}

void SkinMountPointsBoard::Fill() {
    for (SkinReferences* skin : Skins()) {
        // Has to come before filling, as Place refuses a holder that still has a prefixed child
        // and the old objects would stay.
        ClearSkin(*skin);
        FillSkin(*skin);
    }
}

void SkinMountPointsBoard::Clear() {
    for (SkinReferences* skin : Skins())
        ClearSkin(*skin);
}

/// Renamed as well, so that a holder is free at once although the engine destroys at the end of the frame.
void SkinMountPointsBoard::ClearSkin(SkinReferences& skin) {
    // Collected first and changed afterwards, so the tree is not altered while Walk is going
    // through it.
    std::vector<Node*> mounted;
    skin.GetNode().Walk([&](Node& node) {
        if (node.Name().starts_with(Prefix)) mounted.push_back(&node);
    });
    for (Node* node : mounted) {
        node->SetName({});
        node->Destroy();
    }
}

void SkinMountPointsBoard::FillSkin(SkinReferences& skin) {
    const std::string& name = skin.GetNode().Name();
    int placed = 0;
    // Counts only objects really created, so a missing or occupied holder does not raise the total
    // logged at the end.
    const auto place = [&](Ref<Node> holder, const Template& source, const std::string& label, bool keepPose = false) {
        const Ref<Node> node = Place(holder, source, label, keepPose);
        if (node) ++placed;
        return node;
    };
    // The type tag is read from the template's prototype, before anything is instantiated. A
    // template without the expected component is skipped silently, here and for helmets and shoes.
    for (const Template& wings : _wings)
        if (const auto* refs = wings ? wings.Prototype().Get<WingsReferences>() : nullptr)
            place(skin.GetWingPositionByTag(refs->WingType()), wings, name + " wings " + refs->WingType());
    for (const Template& helmet : _helmets)
        if (const auto* refs = helmet ? helmet.Prototype().Get<HelmetsReferences>() : nullptr)
            place(skin.GetHelmetPositionByTag(refs->HelmetType()), helmet, name + " helmet " + refs->HelmetType());
    for (const Template& shoe : _shoes) {
        const auto* refs = shoe ? shoe.Prototype().Get<ShoeReferences>() : nullptr;
        if (!refs) continue;
        // A shoe type can have several mounts, and each gets its own copy. An empty list would run
        // no loop and log nothing, hence the separate warning.
        const std::vector<Ref<Node>> mounts = skin.GetShoePositionsByTag(refs->ShoeType());
        if (mounts.empty()) Log::Warning("[MountPoints] {}: нет позиций обуви для '{}'", name, refs->ShoeType());
        for (const Ref<Node>& mount : mounts)
            place(mount, shoe, name + " shoe " + refs->ShoeType());
    }
    for (const std::string& id : _swag) {
        // Ids that the catalogue does not know and items without a pig prefab are skipped without
        // a message.
        const SwagBoxItemConfig* item = _swagService->Catalogue().GetById(id);
        if (!item || !item->pigPrefab) continue;
        // An entry here may be empty. It is passed on as a null node, for which Place warns and
        // returns nothing, so the pose lookup is not reached with a null holder.
        const auto holders = skin.GetSwagHolders(item->itemType);
        const std::string type(EnumName(item->itemType));
        if (holders.empty()) Log::Warning("[MountPoints] {}: нет холдеров swag '{}'", name, type);
        // Each item hangs where this skin fits it, when the skin has a pose for it.
        for (const Ref<SwagPigSkinItemHolder>& holder : holders)
            if (const Ref<Node> node = place(holder ? Ref<Node>(holder->ItemHolder()) : Ref<Node>(), item->pigPrefab,
                                             fmt::format("{} swag {}", name, type)))
                if (const std::optional<NodePose> pose = holder->ItemPoseOf(id)) pose->ApplyTo(*node);
    }
    // Place resets the pose first and the prop's own local pose is applied after it; the other way
    // round the reset would wipe it.
    if (_props)
        for (const PropConfig& prop : _propsDatabase->Props)
            if (prop.Prefab)
                if (const Ref<Node> node =
                        place(skin.GetPropHolderById(prop.Holder), prop.Prefab, name + " prop " + prop.Prop))
                    prop.LocalPose.ApplyTo(*node);
    // The sled alone keeps the pose it is instantiated with.
    if (_sled) place(skin.SledRoot(), _sled, name + " sled", true);
    Log::Info("[MountPoints] {}: навешено {}", name, placed);
}

Ref<Node> SkinMountPointsBoard::Place(Ref<Node> holder, const Template& source, const std::string& label,
                                      bool keepPose) {
    if (!source) return nullptr;
    if (!holder) {
        Log::Warning("[MountPoints] {}: холдер не назначен", label);
        return nullptr;
    }
    // The first object in a holder wins: of two helmets with the same type, the one earlier in the
    // list hangs and the second returns null without a warning. Only direct children are looked
    // at, as that is where mounted objects are put.
    for (const Ref<Node>& child : holder->Children())
        if (child->Name().starts_with(Prefix)) return nullptr;
    const Ref<Node> node = Instantiate(source, holder);
    node->SetName(fmt::format("{} {}", Prefix, node->Name()));
    if (!keepPose) NodePose{}.ApplyTo(*node);
    return node;
}

void SkinMountPointsBoard::SetGrowLevel(int level) {
    // Clamped before it is stored, so GrowUp at 4 asks for 5 and stays at 4, and GrowDown at 0
    // stays at 0. The stored value is what the next step counts from.
    _growLevel = std::clamp(level, 0, MaxGrowLevel);
    for (SkinReferences* skin : Skins())
        skin->ApplyUpgradeLevel(_growLevel);
    Log::Info("[MountPoints] уровень роста {}", _growLevel);
}

} // namespace Vostrelin
