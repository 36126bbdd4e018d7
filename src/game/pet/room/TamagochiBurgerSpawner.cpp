/*
 * Keeps a pile of burgers in step with the food score and hands out the top one to be eaten.
 * BuildAll and SyncToFoodScore queue drops that DropLoopAsync spawns in batches, while the Respawn
 * methods build pyramids, cubes and stacks at the spawn points. Both ways fill `_spawnedBurgers`,
 * whose end is taken as the top of the pile. `_pendingDropCount` holds the drops still to come and
 * is added to the spawned ones, so that none is queued twice.
 */
#include "game/pet/room/TamagochiBurgerSpawner.h"

#include "engine/animation/Tweens.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "game/common/scene/RigidbodyExtensions.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiBurger);
REGISTER_COMPONENT(BurgerSpawnPoint);
REGISTER_COMPONENT(TamagochiBurgerSpawner);

namespace {

constexpr float DropFallSeconds = 3;
// The longest wait for fallen burgers to rest. It is longer than DropFallSeconds, after which each
// of them is frozen anyway.
constexpr float SettleSeconds = 5;
// A squared speed, so a body counts as still up to a speed of 0.05.
constexpr float SettledSqrSpeed = 0.0025f;
// In percent, by the order of the spawn points. The six add up to 100.
constexpr std::array ProgressiveShares = {35, 25, 15, 10, 10, 5};

} // namespace

void TamagochiBurger::Describe(Fields& f) {
    f("_rb", _rb);
    f("FoodType", FoodType);
}

// Physics stays off until EnablePhysics, so burgers placed in a structure keep their places. The
// scale is kept for the shrinking at the end of FlyTo.
void TamagochiBurger::OnCreate() {
    _initialScale = GetNode().LocalScale();
    DisablePhysics();
}

// Lets the burger fall for `autoStopTime` seconds and then freezes it. A new call starts the
// countdown again, and a flying burger is left alone because tweens move it.
void TamagochiBurger::EnablePhysics(float autoStopTime) {
    if (_isFlying) return;
    _physicsStopped = false;
    _rb->SetKinematic(false);
    _rb->SetUseGravity(true);
    _rb->WakeUp();
    StopPhysicsAfterAsync(autoStopTime, _stop.Restart(DestroyToken())).Forget();
}

Task<> TamagochiBurger::StopPhysicsAfterAsync(float seconds, CancellationToken ct) {
    co_await Delay(seconds, ct);
    StopPhysics();
}

void TamagochiBurger::StopPhysics() {
    if (_physicsStopped) return;
    _physicsStopped = true;
    // The velocity is cleared before the body turns kinematic, so no old motion is left for the
    // next time physics is enabled.
    RigidbodyExtensions::ResetVelocity(_rb);
    _rb->SetKinematic(true);
    _rb->SetUseGravity(false);
}

void TamagochiBurger::DisablePhysics() {
    _rb->SetKinematic(true);
    _rb->SetUseGravity(false);
}

// Moves the burger past the approach point into the mouth and destroys it there. Both positions
// are read once at the start, so a target that moves later isn't followed. A second call during
// the flight does nothing.
void TamagochiBurger::FlyTo(Ref<Node> approachPoint, Ref<Node> mouthTarget) {
    if (_isFlying || !approachPoint || !mouthTarget) return;
    _isFlying = true;
    _stop.Cancel();
    StopPhysics();
    // StopPhysics returns early for a burger that has already stopped, so this call sets the
    // body's state in either case.
    DisablePhysics();
    Node& node = GetNode();
    Tweens::Kill(node);
    const Vector3 start = node.Position();
    const Vector3 approach = approachPoint->Position();
    const Vector3 toApproach = approach - start;
    // A vector of almost no length can't be normalized, so zero stands in for it. The same holds
    // below for a flight straight up or down, which then has no sideways swing.
    const Vector3 dir = Length(toApproach) < 1e-5f ? VectorZero : Normalized(toApproach);
    const Vector3 across = Cross(dir, Vector3(Axis::Up));
    const Vector3 side = Length(across) < 1e-5f ? VectorZero : Normalized(across);
    // Bends the path at its middle: from (0, 0, 0) to (4, 0, 0) with a swing of 2 it goes through
    // (2, 0, 2).
    const float swing = Random::Range(1.5f, 2.5f);
    const Ref<Node> self(&node);
    // The curve takes 0.8 seconds, then the move into the mouth and the shrinking run together for
    // 0.25, and only after both is the node destroyed.
    Tweens::Sequence()
        .Append(Tweens::Path(node, {(start + approach) * 0.5f + side * swing, approach}, 0.8f, true)
                    .SetEase(Ease::InOutSine))
        .Append(Tweens::Move(node, mouthTarget->Position(), 0.25f).SetEase(Ease::InQuad))
        .Join(Tweens::Scale(node, _initialScale * 0.6f, 0.25f))
        .AppendCallback([self] {
            if (self) self->Destroy();
        })
        .SetLink(node);
}

void BurgerSpawnPoint::Describe(Fields& f) {
    f("StructureType", StructureType);
    f("HorizontalSpacing", HorizontalSpacing);
    f("VerticalSpacing", VerticalSpacing);
    f("PercentageOfBurgers", PercentageOfBurgers);
    f("MinBurgers", MinBurgers);
    f("MaxBurgers", MaxBurgers);
    f("FillCompletely", FillCompletely);
    f("RandomizeRotation", RandomizeRotation);
    f("MakeSomeFall", MakeSomeFall);
    f("DebugMode", DebugMode);
}

void FoodPrefabEntry::Describe(Fields& f) {
    f("FoodType", FoodType);
    f("Prefab", Prefab);
}

void TamagochiBurgerSpawner::Describe(Fields& f) {
    f("_defaultPrefab", _defaultPrefab);
    f.Optional("_foodPrefabs", _foodPrefabs);
    f("_spawnPoints", _spawnPoints);
    f("_dropHeight", _dropHeight);
    f("_dropScatter", _dropScatter);
    f("_dropsPerBatch", _dropsPerBatch);
    f("_framesBetweenBatches", _framesBetweenBatches);
    f("_maxVisibleBurgers", _maxVisibleBurgers);
}

// The drop loop and the wait for the pile to settle both use this component after their awaits, so
// they are cancelled with it.
void TamagochiBurgerSpawner::OnDestroy() {
    _cts.Cancel();
}

// The smaller value is taken in 64 bits before the cast, so a huge score can't overflow:
// 5,000,000,000 with a cap of 60 gives 60. The cap is at least 1, and without a food controller
// the target is 0.
int TamagochiBurgerSpawner::VisibleTarget() const {
    const uint64_t cap = static_cast<uint64_t>(std::max(1, _maxVisibleBurgers));
    return _foodController ? static_cast<int>(std::min(_foodController->TotalScore(), cap)) : 0;
}

void TamagochiBurgerSpawner::BuildAll() {
    if (!_foodController) return Log::Warning("[BurgerSpawner] FoodController not initialized.");
    ClearAllBurgers();
    QueueDrops(VisibleTarget());
}

// Drops on their way count as present: with a target of 10, 6 spawned and 1 pending, 3 more are
// queued. With 12 spawned, the top 2 are removed.
void TamagochiBurgerSpawner::SyncToFoodScore() {
    if (!_foodController) return;
    const int target = VisibleTarget();
    const int spawned = SpawnedCount();
    if (spawned + _pendingDropCount < target)
        QueueDrops(target - spawned - _pendingDropCount);
    else if (spawned > target)
        RemoveTopBurgers(spawned - target);
}

void TamagochiBurgerSpawner::QueueDrops(int count) {
    if (count < 1) return;
    _pendingDropCount += count;
    // One loop runs at a time. A running one reads the count again on each pass, so it takes up
    // what was just added.
    if (!_dropRunning) DropLoopAsync(_cts.Token()).Forget();
}

Task<> TamagochiBurgerSpawner::DropLoopAsync(CancellationToken ct) {
    _dropRunning = true;
    const ScopeExit done([this] { _dropRunning = false; });
    while (_pendingDropCount > 0) {
        // With 3 per batch, 7 pending drops go as 3, 3 and 1. The lower bound of 1 keeps the loop
        // moving when the setting is zero.
        const int batch = std::min(std::max(1, _dropsPerBatch), _pendingDropCount);
        for (int i = 0; i < batch; ++i)
            DropOne();
        // The batch is taken off even if DropOne had no spawn point or prefab, so the loop still
        // comes to an end.
        _pendingDropCount -= batch;
        co_await DelayFrames(std::max(1, _framesBetweenBatches), ct);
    }
}

// Drops fall around the first spawn point. The new burger goes to the end of the list and so
// counts as the top, and its prefab and type become the current ones for SpawnStaticBurger.
void TamagochiBurgerSpawner::DropOne() {
    if (_spawnPoints.empty() || !_spawnPoints.front()) return;
    const Template* prefab = PrefabFor(FoodType::CheeseBurger);
    if (!prefab) return;
    _currentPrefab = prefab;
    _currentFoodType = FoodType::CheeseBurger;
    const Ref<Node> point(&_spawnPoints.front()->GetNode());
    const float x = Random::Range(-_dropScatter, _dropScatter);
    const float z = Random::Range(-_dropScatter, _dropScatter);
    const Vector3 at = point->Position() + Vector3(x, _dropHeight, z);
    const Ref<TamagochiBurger> burger = Instantiate(*prefab, at, RandomRotation(), point)->Require<TamagochiBurger>();
    burger->FoodType = FoodType::CheeseBurger;
    burger->EnablePhysics(DropFallSeconds);
    _spawnedBurgers.push_back(burger);
}

// Takes the first entry of the type that has a prefab, else the default one, and gives null
// without either. The pointer leads into this component's own fields, so it holds only while they
// stay unchanged.
const Template* TamagochiBurgerSpawner::PrefabFor(FoodType type) const {
    for (const FoodPrefabEntry& entry : _foodPrefabs)
        if (entry.FoodType == type && entry.Prefab) return &entry.Prefab;
    return _defaultPrefab ? &_defaultPrefab : nullptr;
}

// Any turn about the upright axis, but a tilt of 2 degrees at most, so the burgers lie almost
// flat.
Quaternion TamagochiBurgerSpawner::RandomRotation() {
    const float x = Random::Range(-2.f, 2.f);
    const float y = Random::Range(0.f, 360.f);
    const float z = Random::Range(-2.f, 2.f);
    return Euler(x, y, z);
}

void TamagochiBurgerSpawner::RemoveTopBurgers(int count) {
    for (; count > 0 && !_spawnedBurgers.empty(); --count) {
        // A burger that is already gone still counts as one removed.
        if (const Ref<TamagochiBurger> top = _spawnedBurgers.back()) top->GetNode().Destroy();
        _spawnedBurgers.pop_back();
    }
}

void TamagochiBurgerSpawner::ClearAllBurgers() {
    _pendingDropCount = 0;
    for (const Ref<TamagochiBurger>& burger : _spawnedBurgers)
        if (burger) burger->GetNode().Destroy();
    _spawnedBurgers.clear();
}

// Takes the last burger of the list, the top of the pile, rather than a random one. It leaves the
// list, so clearing or trimming the pile no longer touches it.
Ref<TamagochiBurger> TamagochiBurgerSpawner::GetRandomBurger() {
    if (_spawnedBurgers.empty()) {
        Log::Warning("[BurgerSpawner] No burgers available.");
        return {};
    }
    const Ref<TamagochiBurger> top = _spawnedBurgers.back();
    _spawnedBurgers.pop_back();
    // A new one drops only if the score still fills the pile: with a cap of 20 and a score of 50,
    // taking one of 20 leaves 19 and queues one.
    if (_foodController && SpawnedCount() + _pendingDropCount < VisibleTarget()) QueueDrops(1);
    return top;
}

FoodType TamagochiBurgerSpawner::PeekNextFoodType() const {
    if (_spawnedBurgers.empty() || !_spawnedBurgers.back()) return FoodType::None;
    return _spawnedBurgers.back()->FoodType;
}

// Builds with the prefab and type set last, so callers that want a certain food set them first.
// Without any prefab nothing is placed.
void TamagochiBurgerSpawner::SpawnStaticBurger(Vector3 position, Ref<Node> parent) {
    const Template* prefab = _currentPrefab ? _currentPrefab : _defaultPrefab ? &_defaultPrefab : nullptr;
    if (!prefab) return;
    const Ref<TamagochiBurger> burger =
        Instantiate(*prefab, position, RandomRotation(), std::move(parent))->Require<TamagochiBurger>();
    burger->FoodType = _currentFoodType;
    // Heights stay ascending: a burger as high as one below goes above it.
    auto at = _spawnedBurgers.end();
    // Walks down from the top past the higher burgers: with heights 0, 1 and 2, a new one at 1
    // goes between 1 and 2. It stops at a burger that is gone, whose height can't be read.
    while (at != _spawnedBurgers.begin() && *std::prev(at) && (*std::prev(at))->GetNode().Position().y > position.y)
        --at;
    _spawnedBurgers.insert(at, burger);
}

// Adds up square layers: a base of 3 holds 9 + 4 + 1 = 14.
int TamagochiBurgerSpawner::CalculatePyramidVolume(int baseSize) {
    int volume = 0;
    for (int i = 1; i <= baseSize; ++i)
        volume += i * i;
    return volume;
}

// The smallest base that holds the count: 10 burgers need 3, as a base of 2 holds only 5. The
// search ends at 100, whatever the count.
int TamagochiBurgerSpawner::FindPyramidBaseSize(int burgerCount) {
    for (int i = 1; i <= 100; ++i)
        if (CalculatePyramidVolume(i) >= burgerCount) return i;
    return 100;
}

// The smallest side whose cube holds the count: 10 burgers need 3, as 2 gives only 8.
int TamagochiBurgerSpawner::FindCubeSize(int burgerCount) {
    for (int i = 1; i <= 100; ++i)
        if (i * i * i >= burgerCount) return i;
    return 100;
}

// Fills from the bottom up, each layer one burger narrower, and stops in the middle of a layer
// once the count is reached: 10 burgers put 9 in the lowest layer and 1 in the next.
void TamagochiBurgerSpawner::BuildPyramid(Vector3 center, int count, float horizontalSpacing, float verticalSpacing,
                                          Ref<Node> parent) {
    const int base = FindPyramidBaseSize(count);
    int placed = 0;
    for (int layer = 0; layer < base && placed < count; ++layer) {
        const int size = base - layer;
        const float half = static_cast<float>(size) / 2;
        for (int k = 0; k < size && placed < count; ++k)
            for (int l = 0; l < size && placed < count; ++l, ++placed)
                SpawnStaticBurger(Vector3(center.x + (static_cast<float>(k) - half) * horizontalSpacing,
                                          center.y + static_cast<float>(layer) * verticalSpacing,
                                          center.z + (static_cast<float>(l) - half) * horizontalSpacing),
                                  parent);
    }
}

void TamagochiBurgerSpawner::BuildCube(Vector3 center, int count, float horizontalSpacing, float verticalSpacing,
                                       Ref<Node> parent) {
    const int side = FindCubeSize(count);
    const float half = static_cast<float>(side) / 2;
    int placed = 0;
    for (int layer = 0; layer < side && placed < count; ++layer)
        for (int k = 0; k < side && placed < count; ++k)
            for (int l = 0; l < side && placed < count; ++l, ++placed)
                SpawnStaticBurger(Vector3(center.x + (static_cast<float>(k) - half) * horizontalSpacing,
                                          center.y + static_cast<float>(layer) * verticalSpacing,
                                          center.z + (static_cast<float>(l) - half) * horizontalSpacing),
                                  parent);
}

void TamagochiBurgerSpawner::BuildStack(Vector3 center, int count, float verticalSpacing, Ref<Node> parent) {
    for (int i = 0; i < count; ++i)
        SpawnStaticBurger(center + Vector3(0, static_cast<float>(i) * verticalSpacing, 0), parent);
}

// Shares the count among the spawn points by their percentages, using whatever prefab and type are
// current. The pile can end up smaller than asked for when the shares or the points' limits don't
// add up to the count.
void TamagochiBurgerSpawner::RespawnWithCustomCount(int customBurgerCount) {
    if (customBurgerCount < 1) return Log::Warning("[BurgerSpawner] Burger count must be > 0.");
    ClearAllBurgers();
    int placed = 0;
    for (const Ref<BurgerSpawnPoint>& point : _spawnPoints) {
        if (placed >= customBurgerCount) break;
        if (!point) continue;
        const double share = static_cast<double>(customBurgerCount) * point->PercentageOfBurgers / 100;
        // Halves go to the even number: of 50 burgers, 35% is 17.5 and gives 18, while 25% is 12.5
        // and gives 12.
        int count = static_cast<int>(RoundHalfEven(share));
        count = std::clamp(count, point->MinBurgers, point->MaxBurgers);
        // Applied after the point's own limits, so the total is never exceeded: with 10 asked for
        // and 8 placed, a minimum of 5 still gives only 2.
        count = std::min(count, customBurgerCount - placed);
        if (count < 1) continue;
        BuildAt(*point, count);
        placed += count;
    }
    Log::Info("[BurgerSpawner] Respawned: {}", _spawnedBurgers.size());
}

void TamagochiBurgerSpawner::BuildAt(BurgerSpawnPoint& point, int count) {
    const Ref<Node> at(&point.GetNode());
    switch (point.StructureType) {
    case BurgerStructureType::Pyramid:
        BuildPyramid(at->Position(), count, point.HorizontalSpacing, point.VerticalSpacing, at);
        point.SetDebugInfo(FindPyramidBaseSize(count), count);
        break;
    case BurgerStructureType::Cube:
        BuildCube(at->Position(), count, point.HorizontalSpacing, point.VerticalSpacing, at);
        point.SetDebugInfo(FindCubeSize(count), count);
        break;
    case BurgerStructureType::Stack:
        BuildStack(at->Position(), count, point.VerticalSpacing, at);
        point.SetDebugInfo(count, count);
        break;
    }
}

// Gives each food type a spawn point of its own, in the map's order. Once the points run out, the
// remaining types aren't shown.
void TamagochiBurgerSpawner::RespawnWithFoods(const OrderedMap<FoodType, int>& foodCounts) {
    ClearAllBurgers();
    size_t next = 0;
    for (const auto& [type, wanted] : foodCounts) {
        if (next >= _spawnPoints.size()) break;
        const Ref<BurgerSpawnPoint> point = _spawnPoints[next];
        if (!point) {
            ++next;
            continue;
        }
        // Set before BuildAt, which reaches SpawnStaticBurger and builds with these two.
        _currentPrefab = PrefabFor(type);
        _currentFoodType = type;
        const int count = std::clamp(wanted, point->MinBurgers, point->MaxBurgers);
        if (count < 1) continue; // the point is left for the next type
        BuildAt(*point, count);
        // The whole list is passed, so burgers of earlier points can fall too if they are among
        // the highest.
        if (point->MakeSomeFall) MakeSomeBurgersFall(_spawnedBurgers);
        ++next;
    }
}

void TamagochiBurgerSpawner::MakeSomeBurgersFall(const std::vector<Ref<TamagochiBurger>>& burgers) {
    if (burgers.empty()) return;
    const int size = static_cast<int>(burgers.size());
    const float share = Random::Range(0.1f, 0.3f);
    // Between a tenth and three tenths fall, but at least one: of 20 burgers with a share of 0.25,
    // the top 5 do, at indexes 15 to 19.
    const int falling = std::max(1, static_cast<int>(std::floor(share * static_cast<float>(size))));
    std::vector<Ref<RigidBody>> bodies;
    for (int i = size - falling; i < size; ++i) {
        const Ref<TamagochiBurger> burger = burgers[static_cast<size_t>(i)];
        if (!burger) continue;
        // Comes before the pushes, because a kinematic body doesn't react to forces.
        burger->EnablePhysics(DropFallSeconds);
        const Ref<RigidBody> body(burger->Body());
        if (!body) continue;
        const float push = Random::Range(2.f, 5.f);
        const float up = Random::Range(1.f, 2.f);
        const float a = Random::Range(-1.f, 1.f);
        const float b = Random::Range(-1.f, 1.f);
        body->AddForce(Vector3(push * a, up, push * b), ForceMode::Impulse);
        const float tx = Random::Range(-5.f, 5.f);
        const float ty = Random::Range(-5.f, 5.f);
        const float tz = Random::Range(-5.f, 5.f);
        body->AddTorque(Vector3(tx, ty, tz), ForceMode::Impulse);
        bodies.push_back(body);
    }
    Log::Info("[BurgerSpawner] {} burgers falling out of {}", falling, size);
    // The fall upsets the order by height, so the list is sorted again once the bodies rest.
    SettleAndResortAsync(std::move(bodies), _cts.Token()).Forget();
}

Task<> TamagochiBurgerSpawner::SettleAndResortAsync(std::vector<Ref<RigidBody>> bodies, CancellationToken ct) {
    const auto still = [](const Ref<RigidBody>& body) {
        return !body || (SqrLength(body->Velocity()) <= SettledSqrSpeed &&
                         SqrLength(body->AngularVelocity()) <= SettledSqrSpeed);
    };
    for (float elapsed = 0; elapsed < SettleSeconds;) {
        co_await NextPhysicsStep(ct);
        elapsed += Time::FixedDeltaTime();
        // Tested after a physics step, so the pushes have had their effect by then. A body that is
        // gone counts as still.
        if (std::ranges::all_of(bodies, still)) break;
    }
    // The sort reads the height of each burger, so those that are gone have to leave the list
    // first.
    std::erase_if(_spawnedBurgers, [](const Ref<TamagochiBurger>& burger) { return !burger; });
    std::ranges::stable_sort(_spawnedBurgers, {},
                             [](const Ref<TamagochiBurger>& burger) { return burger->GetNode().Position().y; });
    Log::Info("[BurgerSpawner] Re-sorted after physics settle.");
}

void TamagochiBurgerSpawner::AutoDistributePercentages() {
    if (_spawnPoints.empty()) return Log::Warning("[BurgerSpawner] No spawn points.");
    const int n = static_cast<int>(_spawnPoints.size());
    for (int i = 0; i < n; ++i) {
        // The remainder goes to the first points, one percent each: three points get 34, 33 and
        // 33.
        const int share = 100 / n + (i < 100 % n ? 1 : 0);
        if (const Ref<BurgerSpawnPoint>& point = _spawnPoints[static_cast<size_t>(i)])
            point->PercentageOfBurgers = share;
        Log::Info("[BurgerSpawner] Point {}: {}%", i + 1, share);
    }
    Log::Info("[BurgerSpawner] Distributed evenly across {} points.", n);
}

void TamagochiBurgerSpawner::DistributePercentagesProgressive() {
    if (_spawnPoints.empty()) return Log::Warning("[BurgerSpawner] No spawn points.");
    for (size_t i = 0; i < _spawnPoints.size(); ++i) {
        // Points after the sixth get 0, so they hold burgers only if their minimum asks for it.
        const int share = i < ProgressiveShares.size() ? ProgressiveShares[i] : 0;
        if (_spawnPoints[i]) _spawnPoints[i]->PercentageOfBurgers = share;
        if (share > 0) Log::Info("[BurgerSpawner] Point {}: {}%", i + 1, share);
    }
    Log::Info("[BurgerSpawner] Progressive distribution: 35%, 25%, 15%, 10%, 10%, 5%");
}

// The number behind the type serves as the burger count, so a type below 1 only logs the warning
// and leaves the pile as it is.
void TamagochiBurgerSpawner::RespawnWithFood(FoodType type) {
    _currentPrefab = PrefabFor(type);
    _currentFoodType = type;
    RespawnWithCustomCount(static_cast<int>(type));
}

} // namespace Vostrelin
