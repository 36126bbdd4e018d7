#pragma once

#include "engine/scene/Layers.h"
#include "game/levels/LevelActors.h"
#include "game/levels/LevelConfig.h"
#include "game/levels/markers/FinishGate.h"

namespace Vostrelin {

class BirdsController;
class ChestBase;
class CurrencyService;
class FoodController;
class Giant;
class LevelIntroCinematic;
class PlayBoundsVolume;
class SaveController;
class TerrainSurfaceDetector;
class WaterGroundObstacle;
class WindBoost;
class WindBoostService;
struct SurfaceProfile;

/// The root of a level template. It borrows the shared actors and ties the level's hazards, collectibles and finish
/// to them.
///
/// A template sets `_config`, and may set `_terrainSurfaceDetector`, `_sledSurfaceProfiles`, `_sledReferencesPrefab`,
/// `_environmentParent`, `_intro`, `_playBoundsVolume` and `_flagLayers` (Ground by default). Everything else is found
/// among the children: finish gates (trigger boxes tagged "Finish"), wind zones, water, giants, flocks, and the
/// rubies and burgers, whose saved ids are their places in that order.
class LevelHolder final : public Component {
public:
    /// Where the record ribbons start across the course.
    static constexpr float RibbonStartX = 500;

    const LevelConfig& Config() const { return *_config; }
    const Ref<PigController>& Pig() const { return _actors->Pig(); }
    /// Empty before `Init` and after `Cleanup`.
    Ref<PigController> TryGetPig() const;
    const Ref<SlingshotController>& Slingshot() const { return _actors->Slingshot(); }
    const Ref<FlagRecord>& GetFlagRecord() const { return _actors->GetFlagRecord(); }
    const Ref<TextRecord>& GetTextRecord() const { return _actors->GetTextRecord(); }
    const Ref<RecordChest>& GetRecordChest() const { return _actors->GetRecordChest(); }
    const Ref<SimpleChest>& GetSimpleChest() const { return _actors->GetSimpleChest(); }
    const std::vector<Ref<Giant>>& Giants() const { return _giants; }
    const Template& SledPrefab() const { return _sledReferencesPrefab; }
    const Ref<PlayBoundsVolume>& GetPlayBoundsVolume() const { return _playBoundsVolume; }
    const Ref<Node>& EnvironmentParent() const { return _environmentParent; }
    const Ref<LevelIntroCinematic>& Intro() const { return _intro; }

    /// Once, after instantiation.
    void Init(LevelActors& actors, FoodController& foodController);
    /// Undoes what `Init` did to the shared actors. Harmless when repeated.
    void Cleanup();
    /// Readies the level for the next attempt.
    void ResetFail();

    /// Puts the level's sled under a pig that has no wings.
    void SetupSled();
    void SetupSledSurface(PigController& pig);
    void SetTextRecord();
    void SetupWindBoostService(WindBoostService& service);
    /// Of the pig.
    void SetScale(float scale);

    void SetupCollectibles(SaveController& save, CurrencyService& currency, int progressIndex,
                           std::function<void()> onBurgerCollected);
    void HideCollectibles();
    /// The same seed gives the same layout on every device.
    void PlaceRandomObjects(int seed);

    /// Lays the best-distance ribbon at the level's best, in metres, when the level loads.
    void SetInitialLine(float maxLevelDistance);
    /// Moves the best-distance ribbon to a record just flown, in metres.
    void ShowNewRecord(float maxLevelDistance);
    void SetDistanceTraveled(float metres) { _distanceTraveled = metres; }
    /// Plants the flag on the ground where the last flight ended, and raises it.
    void SetRecordPosition();
    /// Stands a level chest above the flag and behind it, where it is shown.
    void PlaceChestAtFlag(ChestBase& chest) const;
    /// Metres from the start to the finish, for a pig at that position.
    float FinishDistanceAt(const Vector3& position) const;

    void Describe(Fields& f) override;

private:
    /// Leaves out what the developer console's switches say: the environment, the terrain, the finish.
    void ApplyDeveloperSwitches();
    void OnDestroy() override { Cleanup(); }
    void OnLaunch();
    void OnGround();

    Asset<LevelConfig> _config;
    Ref<TerrainSurfaceDetector> _terrainSurfaceDetector;
    std::vector<Asset<SurfaceProfile>> _sledSurfaceProfiles;
    Template _sledReferencesPrefab;
    Ref<Node> _environmentParent;
    Ref<LevelIntroCinematic> _intro;
    Ref<PlayBoundsVolume> _playBoundsVolume;
    std::optional<LayerMask> _flagLayers;

    Ref<LevelActors> _actors;
    bool _holdsActors = false;
    float _distanceTraveled = 0;
    std::vector<FinishGate> _finishGates;
    std::vector<Ref<WindBoost>> _windBoosts;
    std::vector<Ref<WaterGroundObstacle>> _waterGroundObstacles;
    std::vector<Ref<Giant>> _giants;
    std::vector<Ref<BirdsController>> _birdsControllers;
};

} // namespace Vostrelin
