/*
 * Fits out the level's pig in two steps: Attach gives it services, skin, level gear and a base
 * flight config, and ApplyUpgrades then applies the cards, slingshot and launch camera offset.
 * Later skin changes and upgrades go through the same helpers until Detach. _appliedSkin remembers
 * what was put on, so that the full dressing is not repeated for the same skin. Pig() dereferences
 * _level unchecked, so whoever calls it must know that a level is attached.
 */
#include "game/levels/loading/PigOutfitter.h"

#include "game/cameras/CameraController.h"
#include "game/cameras/points/PlayCameraPoint.h"
#include "game/common/TournamentMode.h"
#include "game/economy/upgrades/PetBonus.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigBoundsChecker.h"
#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "game/flight/body/wings/WingsReferences.h"
#include "game/flight/bonus/NearCrashService.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/MultiplayerMode.h"
#include "game/levels/PlayBoundsVolume.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/widgets/MobileJoystick.h"

namespace Vostrelin {

/// Metres the launch camera backs off per slingshot card when the level has no slingshot to say.
constexpr float LaunchZOffsetPerLevelWithoutSlingshot = 0.1f;

PigOutfitter::PigOutfitter(UpgradeController& upgrades, SkinsService& skins, PropsService& props, SwagBoxService& swag,
                           PetBonus& pet, NitroService& nitro, BuffService& buffs, NearCrashService& nearCrash,
                           CameraController& cameras, MobileJoystick& joystick, TournamentMode& tournament,
                           MultiplayerMode& multiplayer)
    : _upgrades(upgrades), _skins(skins), _props(props), _swag(swag), _pet(pet), _nitro(nitro), _buffs(buffs),
      _nearCrash(nearCrash), _cameras(cameras), _joystick(joystick), _tournament(tournament),
      _multiplayer(multiplayer) {
    _upgrades.OnUpgradeApplied.Subscribe(this, [this](const UpgradeTrackConfig& track, int, int pigLevel) {
        // The subscription outlasts the levels, so an upgrade applied while none is attached has
        // to be ignored here.
        if (!_level) return;
        // Tournament wear depends on the sum of all tracks, so any upgrade can change it; rubber
        // and launch offset follow the slingshot track alone.
        DressTournamentPig();
        if (track.category == UpgradeCategory::Slingshot) ApplySlingshotLevel(pigLevel);
    });
}

PigController& PigOutfitter::Pig() const {
    return *_level->Pig();
}

void PigOutfitter::Attach(LevelHolder& level, const LevelIdentity& identity) {
    // Both are set before anything else: Pig(), the dressing and the bounds checker all read them.
    _level = level;
    _identity = identity;
    PigController& pig = Pig();
    pig.SetNitroService(&_nitro);
    DressInSelectedSkin();
    pig.SetCameraController(&_cameras);
    pig.SetJoystick(_joystick);
    pig.SetUpgradeController(&_upgrades);
    // Null is passed on purpose: the pig is shared between levels, and in a race it would
    // otherwise keep the buffs it was given before.
    pig.SetBuffService(identity.multiplayer ? nullptr : &_buffs);
    ArmBoundsChecker();

    // The tournament's config goes before the level's own. When neither exists the pig keeps the
    // base config it already has.
    if (identity.tournament && _tournament.PigConfig())
        pig.SetBaseConfig(_tournament.PigConfig());
    else if (level.Config().GetPigFlightConfig())
        pig.SetBaseConfig(level.Config().GetPigFlightConfig());
    // Read back from the pig, so that the upgrades follow whichever config was chosen above, a
    // kept one included.
    _upgrades.SetCurrentPig(pig.BaseConfig());
}

void PigOutfitter::ApplyUpgrades() {
    PigController& pig = Pig();
    pig.ApplyCFG();
    if (const UpgradeTrackConfig* track = _upgrades.GetTrackByCategory(UpgradeCategory::Slingshot))
        ApplySlingshotLevel(_upgrades.GetPigLevel(*track));
    // Detach takes this off again. Without that pairing the handlers would pile up on the shared
    // pig, level after level.
    pig.OnHeroicEffectTriggered.Subscribe(this,
                                          [this](UpgradeCategory category) { _cameras.PlayHeroicMove(category); });
    _nearCrash.RegisterDetector(pig.NearCrashDetector());

    // Dress sets the sled up too, but during Attach it runs before the base config and the cards
    // are applied.
    _level->SetupSled();
    _level->SetTextRecord();
    pig.SetLevelHolderToCraters(*_level);
}

void PigOutfitter::DressTournamentPig() {
    if (!_identity.tournament) return;
    // Tracks at levels 3, 0 and 5 give a total of 8.
    int cardLevels = 0;
    for (const PigTrackLevel& track : _upgrades.GetPigLevels())
        cardLevels += track.level;
    _tournament.DressPig(Pig(), cardLevels);
}

void PigOutfitter::Detach() {
    // Must come before _level is cleared, since Pig() reaches the pig through it.
    if (_level) Pig().OnHeroicEffectTriggered.Unsubscribe(this);
    _level = {};
    // Gear comes from the level's config, so the next level must dress the pig in full even when
    // the selected skin is the same.
    _appliedSkin.reset();
}

void PigOutfitter::ArmBoundsChecker() const {
    Node& pig = Pig().GetNode();
    if (const Ref<PlayBoundsVolume>& volume = _level->GetPlayBoundsVolume())
        pig.GetOrAdd<PigBoundsChecker>().Init(volume->Bounds());
    else if (auto* checker = pig.Get<PigBoundsChecker>())
        checker->Clear(); // it still holds the previous level's box
}

void PigOutfitter::ApplySlingshotLevel(int level) {
    const Ref<SlingshotController>& slingshot = _level->Slingshot();
    if (slingshot) {
        slingshot->ApplyRubberMaterial(level, _identity.multiplayer);
        slingshot->ApplyUpgradeZOffset(level);
    }
    // The offset is the whole distance for this level, not a step added to the last one. Without a
    // slingshot, level 5 gives 0.1 * 5 = 0.5 metres.
    const float perLevel = slingshot ? slingshot->UpgradeZOffsetPerLevel() : LaunchZOffsetPerLevelWithoutSlingshot;
    _cameras.SetLaunchUpgradeZOffset(perLevel * static_cast<float>(level));
}

void PigOutfitter::DressInSelectedSkin() {
    Dress(_skins.GetSelectedSkin());
}

void PigOutfitter::Dress(const SkinConfig& skin) {
    if (!_level) return;
    PigController& pig = Pig();
    // The same skin again only refreshes its growth, as the pet's level may have changed since.
    // After Detach _appliedSkin is empty and matches no skin, so the full dressing runs.
    if (_appliedSkin == skin.skinId) return ShowGrowth(pig, skin);

    // The skin goes on first, and all that is worn with it is put on again afterwards, because
    // this path also serves a change of skin while the level stands.
    ApplySkinToPig(pig, skin);
    _appliedSkin = skin.skinId;
    SpawnLevelGear();
    _level->SetupSled();
    DressTournamentPig();
    _props.ApplyPropsToPig(pig);
    _swag.ApplyToPig(pig);
    pig.CheckParts(true);
}

void PigOutfitter::ApplySkinToPig(PigController& pig, const SkinConfig& skin) const {
    if (!skin.skinPrefab) return;
    const Ref<Node> model = Instantiate(skin.skinPrefab);
    auto* references = model->Get<SkinReferences>();
    // A model without SkinReferences cannot be worn: the fresh copy is destroyed and the pig keeps
    // its present look.
    if (!references) return model->Destroy();
    pig.ApplySkin(*references, skin);
    ShowGrowth(pig, skin);
}

void PigOutfitter::ShowGrowth(PigController& pig, const SkinConfig& skin) const {
    if (pig.SkinRefs()) pig.SkinRefs()->ApplyUpgradeLevel(skin.GetSkinLevel(_pet.CurrentLevel()));
}

void PigOutfitter::SpawnLevelGear() {
    SpawnLevelWings(Pig());
    Pig().SpawnHelmet(_level->Config().HelmetPrefab());
    Pig().SpawnShoes(_level->Config().ShoesPrefab());
    ApplyWingsCameraDistance();
}

// Null unless multiplayer is active and its entry names a wings prefab; LevelWingsPrefab then
// falls back to the level's own wings.
const RaceLevelConfig::WingsEntry* PigOutfitter::RaceWings() const {
    const std::optional<RaceLevelConfig::WingsEntry>& entry = _multiplayer.Wings();
    return _multiplayer.IsActive() && entry && entry->wings ? &*entry : nullptr;
}

const Template& PigOutfitter::LevelWingsPrefab() const {
    return RaceWings() ? RaceWings()->wings : _level->Config().WingsPrefab();
}

void PigOutfitter::SpawnLevelWings(PigController& pig) const {
    if (!_level) return;
    pig.SpawnLevelWings(LevelWingsPrefab());
    // The variant needs the wings spawned just above. 0 is a real variant; a negative one leaves
    // the wings as they were spawned.
    if (RaceWings() && RaceWings()->variant >= 0) pig.ApplyWingVariant(RaceWings()->variant);
}

void PigOutfitter::ApplyWingsCameraDistance() {
    const Template& wings = LevelWingsPrefab();
    // Read from the prefab, not from the spawned wings. Having no wings gives 0, which leaves the
    // camera's base distance unchanged.
    const float distance = wings ? wings.Prototype().Require<WingsReferences>().WingCameraDistance() : 0;
    if (auto* point = _cameras.TryGetPoint<PlayCameraPoint>(); point && distance > 0) point->SetBaseDistance(distance);
}

} // namespace Vostrelin
