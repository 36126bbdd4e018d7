#pragma once

#include "game/saving/AbstractService.h"
#include "game/swag/PropsDatabase.h"

namespace Vostrelin {
class PigController;
class SkinReferences;
struct PigFlightRuntimeConfig;

struct PropsData {
    std::vector<std::string> UnlockedProps;

    void Describe(Fields& f) { f("UnlockedProps", UnlockedProps); }
};

/// The props that the player owns. There is no equipping: each is worn wherever its holder exists.
class PropsService : public AbstractService<PropsData> {
public:
    explicit PropsService(const PropsDatabase& database) : AbstractService("Props"), _database(database) {}

    const std::vector<std::string>& UnlockedProps() const { return Data().UnlockedProps; }
    bool IsUnlocked(std::string_view prop) const;
    const PropConfig* GetPropConfig(std::string_view prop) const { return _database.GetById(prop); }
    const PropConfig* GetShownInSlot(const SkinReferences& rig, EquipSlot slot) const;

    void UnlockProp(const std::string& prop);
    /// Takes it back, and off the pig and the pet.
    void LockProp(const std::string& prop);

    /// Only the props that the flying pig's skin can wear count.
    void ApplyToRuntimeConfig(PigFlightRuntimeConfig& config) const;
    /// These two keep the rig dressed as props come and go.
    void ApplyPropsToPig(PigController& pig);
    void ApplyToTamagochi(SkinReferences& rig);
    /// Dresses a rig once, in any props.
    void ApplyProps(const SkinReferences& rig, const std::vector<std::string>& propIds) const;

    Event<> OnPropsChanged;
    Event<const std::string&> OnPropUnlocked;

private:
    void SpawnProp(const SkinReferences& rig, const std::string& prop) const;
    void DespawnProp(const SkinReferences& rig, const std::string& prop) const;
    std::vector<const PropConfig*> MountedOn(const SkinReferences& rig) const;

    const PropsDatabase& _database;
    Ref<SkinReferences> _pigSkinRefs;
    Ref<SkinReferences> _tamagochiSkinRefs;
};

} // namespace Vostrelin
