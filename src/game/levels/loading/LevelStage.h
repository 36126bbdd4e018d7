#pragma once

#include "engine/content/ContentHandle.h"
#include "game/common/Game.h"
#include "game/levels/LevelIdentity.h"

namespace Vostrelin {

class CameraController;
class CurrencyService;
class EconomyService;
class FogService;
class FoodController;
class LevelActors;
class LevelDownloader;
class LevelHolder;
class LevelsParent;
class LightService;
class LoadingTimeTracker;
class MultiplayerMode;
class NitroService;
class SaveController;
class VfxWarmupConfig;
class WindBoostService;

/// Owns the one level that stands in the scene, with its content, light and fog.
class LevelStage {
public:
    LevelStage(Container& services, LevelDownloader& downloader, LevelsParent& parent, LevelActors& actors,
               SaveController& save, CurrencyService& currency, EconomyService& economy, NitroService& nitro,
               FoodController& food, WindBoostService& wind, CameraController& cameras, LightService& light,
               FogService& fog, MultiplayerMode& multiplayer, LoadingTimeTracker& loadingTimes,
               VfxWarmupConfig& warmup);

    const Ref<LevelHolder>& Level() const { return _level; }

    // A load, in calling order
    /// Takes down the level before `next` is loaded. The meshes and ground that only it held are dropped too, unless
    /// `next` is the same map built again, which then finds them made.
    void Release(const LevelIdentity& next);
    Task<> LoadAsync(LevelIdentity level);
    void ApplyLightAndFog();
    void TrimBundleCache();
    Task<> WarmUpEffectsAsync() const;

    void StopSpeedLines();
    void ResetAttempt();

    /// Since the attempt began.
    bool BurgerCollected = false;
    /// The food picked in the record chest; 0 for none.
    uint64_t ChestFood = 0;

private:
    void SetUpCollectibles(const LevelIdentity& level);

    Container& _services;
    LevelDownloader& _downloader;
    LevelsParent& _parent;
    LevelActors& _actors;
    SaveController& _save;
    CurrencyService& _currency;
    EconomyService& _economy;
    NitroService& _nitro;
    FoodController& _food;
    WindBoostService& _wind;
    CameraController& _cameras;
    LightService& _light;
    FogService& _fog;
    MultiplayerMode& _multiplayer;
    LoadingTimeTracker& _loadingTimes;
    VfxWarmupConfig& _warmup;

    ContentHandle _content;
    Ref<LevelHolder> _level;
    bool _overridesApplied = false;
};

} // namespace Vostrelin
