/*
 * Keeps the ids of unlocked props in the saved data and mirrors them as nodes on two remembered
 * rigs, the pig's and the tamagochi's. Unlocking and locking change and save the list first, then
 * touch the models, then raise the events. A rig that was not handed over yet is skipped, and gets
 * its props when it is. Bonuses and slots are answered from the unlocked props whose holder the
 * rig has.
 */
#include "game/swag/PropsService.h"

#include "game/common/Collections.h"
#include "game/flight/PigController.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {
bool PropsService::IsUnlocked(std::string_view prop) const {
    return Contains(UnlockedProps(), prop);
}

void PropsService::UnlockProp(const std::string& prop) {
    if (prop.empty() || IsUnlocked(prop)) return;
    Data().UnlockedProps.push_back(prop);
    Save();
    Log::Info("[Props] Unlocked prop: {}", prop);
    for (const Ref<SkinReferences>& rig : {_pigSkinRefs, _tamagochiSkinRefs})
        if (rig) SpawnProp(*rig, prop);
    OnPropsChanged.Raise();
    // Raised last, when `IsUnlocked` already answers true: `SwagBoxService` reacts by looking for
    // newly unlocked props.
    OnPropUnlocked.Raise(prop);
}

void PropsService::LockProp(const std::string& prop) {
    if (!IsUnlocked(prop)) return;
    std::erase(Data().UnlockedProps, prop);
    Save();
    Log::Info("[Props] Locked prop: {}", prop);
    for (const Ref<SkinReferences>& rig : {_pigSkinRefs, _tamagochiSkinRefs})
        if (rig) DespawnProp(*rig, prop);
    OnPropsChanged.Raise();
}

// The result keeps the order of unlocking. Ids without a config and props whose holder the rig
// lacks are left out.
std::vector<const PropConfig*> PropsService::MountedOn(const SkinReferences& rig) const {
    std::vector<const PropConfig*> mounted;
    for (const std::string& id : UnlockedProps())
        if (const PropConfig* prop = GetPropConfig(id); prop && rig.GetPropHolderById(prop->Holder))
            mounted.push_back(prop);
    return mounted;
}

// When two props share a slot, the one unlocked first is returned.
const PropConfig* PropsService::GetShownInSlot(const SkinReferences& rig, EquipSlot slot) const {
    for (const PropConfig* prop : MountedOn(rig))
        if (prop->ShowInEquipment && prop->EquipmentSlot == slot) return prop;
    return nullptr;
}

// Without a pig rig nothing is added, so `ApplyPropsToPig` has to come first. Props worn as swag
// items are passed over because their item brings the bonus, which would otherwise count twice.
void PropsService::ApplyToRuntimeConfig(PigFlightRuntimeConfig& config) const {
    if (!_pigSkinRefs) return;
    for (const PropConfig* prop : MountedOn(*_pigSkinRefs))
        if (!prop->WornAsSwagItem)
            for (const LevelEffect& effect : prop->Effects)
                effect.ApplyBonusTo(config);
}

// The remembered rig is replaced even by null. The event is raised in either case, since what
// counts as mounted depends on the rig.
void PropsService::ApplyPropsToPig(PigController& pig) {
    _pigSkinRefs = pig.SkinRefs();
    if (_pigSkinRefs) ApplyProps(*_pigSkinRefs, UnlockedProps());
    OnPropsChanged.Raise();
}

void PropsService::ApplyToTamagochi(SkinReferences& rig) {
    _tamagochiSkinRefs = rig;
    ApplyProps(rig, UnlockedProps());
}

void PropsService::ApplyProps(const SkinReferences& rig, const std::vector<std::string>& propIds) const {
    for (const std::string& prop : propIds)
        SpawnProp(rig, prop);
}

void PropsService::SpawnProp(const SkinReferences& rig, const std::string& prop) const {
    if (prop.empty()) return;
    const PropConfig* config = GetPropConfig(prop);
    if (!config) return Log::Warning("[Props] No PropConfig found for '{}'.", prop);
    // Stands before the model check, so such a prop may lack a prefab without a warning.
    if (config->WornAsSwagItem) return;
    if (!config->Prefab) return Log::Warning("[Props] Prop '{}' has no model template assigned.", prop);
    // A placed prop is known by its node's name, once on each holder.
    const Ref<Node> holder = rig.GetPropHolderById(config->Holder);
    if (holder && !holder->Find(prop))
        PigAttachmentSpawner::Spawn(*holder, config->Prefab, config->LocalPose)->SetName(prop);
}

// The node is looked up by the same holder and name that `SpawnProp` used. An unknown prop, a
// missing holder or a missing node leaves nothing to do.
void PropsService::DespawnProp(const SkinReferences& rig, const std::string& prop) const {
    const PropConfig* config = GetPropConfig(prop);
    const Ref<Node> holder = config ? rig.GetPropHolderById(config->Holder) : Ref<Node>();
    if (const Ref<Node> placed = holder ? holder->Find(prop) : Ref<Node>()) {
        placed->SetName({}); // Gone at once for `SpawnProp`, whose test is the name.
        placed->Destroy();
    }
}

} // namespace Vostrelin
