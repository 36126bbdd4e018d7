/*
 * Keeps one level at a time in the scene and swaps it for the next. Release takes down the old
 * instance, its overrides and its content handle; LoadAsync fetches the next content, instantiates
 * it and connects it to the actors, food and wind; ApplyLightAndFog then puts that level's
 * overrides on. ApplyLightAndFog and WarmUpEffectsAsync dereference the level, so they need a
 * finished LoadAsync, while ResetAttempt and Release also work without a level.
 */
#include "game/levels/loading/LevelStage.h"

#include "engine/content/Content.h"
#include "engine/render/Mesh.h"
#include "engine/ui/sprites/SpriteLibrary.h"
#include "game/analytics/LoadingTimeTracker.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/intro/LevelIntroCinematic.h"
#include "game/cameras/points/PlayCameraPoint.h"
#include "game/chests/RecordChest.h"
#include "game/common/scene/VfxShaderWarmup.h"
#include "game/device/fog/FogService.h"
#include "game/device/light/LightService.h"
#include "game/economy/EconomyService.h"
#include "game/flight/SlingshotController.h"
#include "game/flight/bonus/WindBoostService.h"
#include "game/flight/nitro/NitroService.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/MultiplayerMode.h"
#include "game/levels/city/AutoInstancer.h"
#include "game/levels/city/CityGround.h"
#include "game/levels/food/FoodController.h"
#include "game/levels/loading/LevelDownloader.h"
#include "game/saving/SaveController.h"

namespace Vostrelin {

LevelStage::LevelStage(Container& services, LevelDownloader& downloader, LevelsParent& parent, LevelActors& actors,
                       SaveController& save, CurrencyService& currency, EconomyService& economy, NitroService& nitro,
                       FoodController& food, WindBoostService& wind, CameraController& cameras, LightService& light,
                       FogService& fog, MultiplayerMode& multiplayer, LoadingTimeTracker& loadingTimes,
                       VfxWarmupConfig& warmup)
    : _services(services), _downloader(downloader), _parent(parent), _actors(actors), _save(save), _currency(currency),
      _economy(economy), _nitro(nitro), _food(food), _wind(wind), _cameras(cameras), _light(light), _fog(fog),
      _multiplayer(multiplayer), _loadingTimes(loadingTimes), _warmup(warmup) {
    _wind.OnPigEnteredZone.Subscribe(this, [this] { _cameras.StartWindSpeedLines(); });
    _wind.OnPigExitedZone.Subscribe(this, [this] { _cameras.StopWindSpeedLines(); });
    // Food from a smashed house sends the pig to its pet after the flight, as a burger does.
    _food.OnFoodCollected.Subscribe(this, [this](FoodType, uint64_t points) {
        // Food worth no points does not count as collected.
        if (points > 0) BurgerCollected = true;
    });
    // The chest is asked for only once, here. Without one, nothing in this class gives ChestFood a
    // value other than 0.
    if (const Ref<RecordChest>& chest = _actors.GetRecordChest())
        chest->OnFoodSelected.Subscribe(this, [this](auto type) { ChestFood = static_cast<uint64_t>(type); });
}

void LevelStage::Release(const LevelIdentity& next) {
    // Worked out first, while the old handle still has its key to compare. Before the first load
    // there is no valid handle, and that counts as a change of map.
    const bool mapChanges = !_content.IsValid() || _content.Key() != _downloader.KeyOf(next);
    LevelIntroCinematic::StopLingeringMusic();
    ChestFood = 0;
    // The flag is cleared as it is read, so a second Release in a row does not revert light and
    // fog twice.
    if (std::exchange(_overridesApplied, false)) {
        _light.RevertLastOverrides();
        _fog.RevertConfig();
    }
    if (_level) {
        _level->Cleanup();
        // At once: the next level may be probing for its ground within this frame.
        _level->GetNode().DestroyImmediate();
    }
    // Only after the instance built from this content is gone, and before the unused assets are
    // dropped below, so that this level no longer counts as their user.
    _content.Release();
    // Another city's would otherwise stay beside the next one's, through its load and for the game's life.
    if (mapChanges) Engine::Content::ForgetUnused({Type::Of<Engine::Mesh>(), Type::Of<CityGround>()});
    // The pictures of the screens closed before the load, portraits of the results' among them, would otherwise stay
    // in memory, and on the GPU, beside everything the next level makes.
    Engine::GetSystem<Engine::SpriteLibrary>().DropUnused();
}

// The identity is taken by value because the coroutine still reads it after the download has
// suspended it.
Task<> LevelStage::LoadAsync(LevelIdentity level) {
    _content = co_await _downloader.FetchAsync(level);
    _level = _services.Instantiate<LevelHolder>(Template(_content.Key()), _parent.GetNode());
    _level->GetNode().Add<AutoInstancer>();
    _loadingTimes.Mark("levelLoad");

    if (level.multiplayer) _level->PlaceRandomObjects(_multiplayer.PlacementSeed());
    // The level's own multiplier is only an input: nitro gets what the economy returns for it and
    // this scenery.
    _nitro.SetLevelMultiplier(
        _economy.GetNitroTargetMultiplier(level.SceneryIndex(), _level->Config().NitroTargetMultiplier()));
    _level->Init(_actors, _food);
    _level->SetupWindBoostService(_wind);
    SetUpCollectibles(level);
    // Written on every load, so that a tournament's setting does not carry over into the next
    // ordinary level.
    _economy.FixedPricesFollowBase = !level.tournament;
}

void LevelStage::SetUpCollectibles(const LevelIdentity& level) {
    // Cleared before the multiplayer return, or a race would start with the burger of the level
    // before it.
    BurgerCollected = false;
    if (level.multiplayer) return _level->HideCollectibles();

    RazUvorOziz& data = _save.GameData();
    // A pending reset is carried out only when the city was not entered by a switch. It has to
    // come before SetupCollectibles, which is handed the same save.
    const bool reachedByAdvance = data.resetCardsOnNextEntry && !data.cityEntryIsSwitch;
    if (reachedByAdvance) data.ResetCollectedItems(level.index);
    _level->SetupCollectibles(_save, _currency, level.ProgressIndex(), [this] { BurgerCollected = true; });
}

void LevelStage::ApplyLightAndFog() {
    const LevelConfig& config = _level->Config();
    _light.ApplyOverrides(config.LightOverrides());
    _fog.ApplyConfig(config.FogConfig());
    // Light counts as soon as overrides exist, fog only when its config also sets overrideFog. A
    // level with no light overrides and a fog config that has overrideFog off leaves this false,
    // and Release then reverts neither.
    _overridesApplied = config.LightOverrides() || (config.FogConfig() && config.FogConfig()->overrideFog);
}

void LevelStage::TrimBundleCache() {
    _downloader.TrimCache(_content.Key());
}

Task<> LevelStage::WarmUpEffectsAsync() const {
    std::vector<Ref<Node>> shown;
    if (const Ref<SlingshotController>& slingshot = _level->Slingshot()) shown.push_back(slingshot->FireVisual());
    return VfxShaderWarmup::RunOnceAsync(_warmup.Effects(), std::move(shown));
}

void LevelStage::StopSpeedLines() {
    _cameras.StopWindSpeedLines();
    if (auto* point = _cameras.TryGetPoint<PlayCameraPoint>()) point->StopAllSpeedLines(true);
}

void LevelStage::ResetAttempt() {
    BurgerCollected = false;
    _wind.Reset();
    // Stopped directly, so that the lines do not depend on the reset raising the zone's exit
    // event. ChestFood is left alone here; Release is what clears it.
    _cameras.StopWindSpeedLines();
    if (_level) _level->ResetFail();
}

} // namespace Vostrelin
