#pragma once

#include "game/common/Game.h"
#include "game/levels/LevelIdentity.h"
#include "game/levels/RaceLevelsConfig.h"

namespace Vostrelin {

class BuffService;
class CameraController;
class LevelHolder;
class MobileJoystick;
class MultiplayerMode;
class NearCrashService;
class NitroService;
class PigController;
class PropsService;
class SkinsService;
class SwagBoxService;
class PetBonus;
class TournamentMode;
class UpgradeController;
struct SkinConfig;

/// Readies the shared pig and slingshot for the loaded level: their services, skin, gear and upgrades.
class PigOutfitter {
public:
    PigOutfitter(UpgradeController& upgrades, SkinsService& skins, PropsService& props, SwagBoxService& swag,
                 PetBonus& pet, NitroService& nitro, BuffService& buffs, NearCrashService& nearCrash,
                 CameraController& cameras, MobileJoystick& joystick, TournamentMode& tournament,
                 MultiplayerMode& multiplayer);

    /// Wires and dresses the pig, and makes its cards the current ones.
    void Attach(LevelHolder& level, const LevelIdentity& identity);
    /// After `Attach`, once the cards are the city's.
    void ApplyUpgrades();
    void Detach();

    // Without a level these do nothing.
    void Dress(const SkinConfig& skin);
    void DressInSelectedSkin();
    void SpawnLevelWings(PigController& pig) const;

    /// Wings, helmet and shoes.
    void SpawnLevelGear();
    void ApplySkinToPig(PigController& pig, const SkinConfig& skin) const;
    /// On the tournament map the total of the card levels picks the wings or sled that the pig wears: last, so that
    /// it covers the level's own gear.
    void DressTournamentPig();

private:
    PigController& Pig() const;
    void ArmBoundsChecker() const;
    void ApplySlingshotLevel(int level);
    void ShowGrowth(PigController& pig, const SkinConfig& skin) const;
    const RaceLevelConfig::WingsEntry* RaceWings() const;
    const Template& LevelWingsPrefab() const;
    void ApplyWingsCameraDistance();

    UpgradeController& _upgrades;
    SkinsService& _skins;
    PropsService& _props;
    SwagBoxService& _swag;
    PetBonus& _pet;
    NitroService& _nitro;
    BuffService& _buffs;
    NearCrashService& _nearCrash;
    CameraController& _cameras;
    MobileJoystick& _joystick;
    TournamentMode& _tournament;
    MultiplayerMode& _multiplayer;

    Ref<LevelHolder> _level;
    LevelIdentity _identity;
    std::optional<std::string> _appliedSkin;
};

} // namespace Vostrelin
