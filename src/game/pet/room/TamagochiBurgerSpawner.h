#pragma once

#include "engine/core/OrderedMap.h"
#include "game/common/Game.h"
#include "game/levels/food/FoodController.h"

namespace Engine {
class RigidBody;
} // namespace Engine

namespace Vostrelin {

/// A burger of the pet's pile: a rigid body that tumbles for a few seconds after it is dropped and then freezes.
class TamagochiBurger final : public Component {
public:
    void Init(Vostrelin::FoodType foodType) { FoodType = foodType; }
    /// Falls under gravity and freezes again after `autoStopTime` seconds.
    void EnablePhysics(float autoStopTime = 3);
    /// Freezes where it lies, once per fall.
    void StopPhysics();
    void DisablePhysics();
    /// Curves past `approachPoint` into `mouthTarget`, shrinking, and is gone.
    void FlyTo(Ref<Node> approachPoint, Ref<Node> mouthTarget);
    bool PhysicsStopped() const { return _physicsStopped; }
    RigidBody* Body() const { return _rb.Get(); }

    Vostrelin::FoodType FoodType = Vostrelin::FoodType::CheeseBurger;

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    Task<> StopPhysicsAfterAsync(float seconds, CancellationToken ct);

    Ref<RigidBody> _rb;
    bool _isFlying = false;
    bool _physicsStopped = false;
    Vector3 _initialScale{1};
    CancellationSource _stop;
};

enum class BurgerStructureType { Pyramid, Cube, Stack };

/// A place in the room where the pile builders lay burgers out, and the first of which the drops fall on.
class BurgerSpawnPoint final : public Component {
public:
    BurgerStructureType StructureType = BurgerStructureType::Pyramid;
    float HorizontalSpacing = 1;
    float VerticalSpacing = 0.5f;
    int PercentageOfBurgers = 40; ///< share of a custom count placed here
    int MinBurgers = 0;
    int MaxBurgers = 1000;
    bool FillCompletely = true;
    bool RandomizeRotation = true;
    bool MakeSomeFall = false;
    bool DebugMode = false;

    void SetDebugInfo(int size, int count) {
        _calculatedSize = size;
        _actualBurgerCount = count;
    }
    int CalculatedSize() const { return _calculatedSize; }
    int ActualBurgerCount() const { return _actualBurgerCount; }

    void Describe(Fields& f) override;

private:
    int _calculatedSize = 0;
    int _actualBurgerCount = 0;
};

struct FoodPrefabEntry {
    Vostrelin::FoodType FoodType = Vostrelin::FoodType::CheeseBurger;
    Template Prefab;

    void Describe(Fields& f);
};

/// The food balance shown as a pile of burgers, one per food point up to a cap. New ones drop from above in small
/// batches and tumble onto the pile; the pet eats the topmost one, and a replacement drops while the balance still
/// exceeds what is shown.
class TamagochiBurgerSpawner final : public Component {
public:
    void Initialize(FoodController& foodController) { _foodController = &foodController; }
    /// The food balance, capped at the number of burgers shown.
    int VisibleTarget() const;
    /// Empties the pile and drops a burger for each shown food point.
    void BuildAll();
    /// Drops what the balance gained, or takes off the top what it lost.
    void SyncToFoodScore();
    void AddBurgers(int count) { QueueDrops(count); }
    void QueueDrops(int count);
    void RemoveTopBurgers(int count);
    void ClearAllBurgers();
    /// Takes the topmost burger off the pile: the caller owns it. A replacement drops while the balance exceeds the
    /// pile.
    Ref<TamagochiBurger> GetRandomBurger();
    bool HasBurgers() const { return !_spawnedBurgers.empty(); }
    FoodType PeekNextFoodType() const;
    int SpawnedCount() const { return static_cast<int>(_spawnedBurgers.size()); }
    int PendingDropCount() const { return _pendingDropCount; }
    const std::vector<Ref<TamagochiBurger>>& Burgers() const { return _spawnedBurgers; }

    // Tidy piles, for developers.
    void RespawnWithCustomCount(int customBurgerCount);
    void RespawnWithFood(FoodType type);
    /// One type a spawn point, in the map's order; a point's `MakeSomeFall` knocks burgers off the pile once built.
    void RespawnWithFoods(const OrderedMap<FoodType, int>& foodCounts);
    void BuildPyramid(Vector3 center, int count, float horizontalSpacing, float verticalSpacing, Ref<Node> parent);
    void BuildCube(Vector3 center, int count, float horizontalSpacing, float verticalSpacing, Ref<Node> parent);
    void BuildStack(Vector3 center, int count, float verticalSpacing, Ref<Node> parent);
    void SpawnStaticBurger(Vector3 position, Ref<Node> parent);
    /// Pushes the topmost tenth to third of `burgers` off the pile; once they lie still the pile is sorted by height.
    void MakeSomeBurgersFall(const std::vector<Ref<TamagochiBurger>>& burgers);
    /// The same share at every spawn point, the remainder to the first ones.
    void AutoDistributePercentages();
    /// 35, 25, 15, 10, 10 and 5 percent from the first point on, nothing to any further one.
    void DistributePercentagesProgressive();
    static int FindPyramidBaseSize(int burgerCount);
    static int CalculatePyramidVolume(int baseSize);
    static int FindCubeSize(int burgerCount);

    void Describe(Fields& f) override;

private:
    void OnDestroy() override;
    Task<> DropLoopAsync(CancellationToken ct);
    void DropOne();
    void BuildAt(BurgerSpawnPoint& point, int count);
    /// Waits until the knocked-off burgers lie still, 5 s at most, and sorts the pile bottom to top again.
    Task<> SettleAndResortAsync(std::vector<Ref<RigidBody>> bodies, CancellationToken ct);
    const Template* PrefabFor(FoodType type) const;
    static Quaternion RandomRotation();

    Template _defaultPrefab;
    std::vector<FoodPrefabEntry> _foodPrefabs;
    std::vector<Ref<BurgerSpawnPoint>> _spawnPoints;
    float _dropHeight = 4;
    float _dropScatter = 0.6f;
    int _dropsPerBatch = 2;
    int _framesBetweenBatches = 1;
    int _maxVisibleBurgers = 30;

    int _pendingDropCount = 0;
    bool _dropRunning = false;
    std::vector<Ref<TamagochiBurger>> _spawnedBurgers; ///< bottom to top
    FoodController* _foodController = nullptr;
    const Template* _currentPrefab = nullptr;
    FoodType _currentFoodType = FoodType::CheeseBurger;
    CancellationSource _cts;
};

} // namespace Vostrelin
