/*
 * Ties a level's own objects to actors that are passed in and shared between levels, and unties
 * them again when the level goes. `Init` has to come first: it stores the actors, subscribes to
 * the pig's launch and landing, and fills the lists of gates, wind zones, water, giants and flocks
 * that later calls walk. During play, those two events and `ResetFail` move the record text, flag
 * and chests through one attempt after another. Flown distances arrive in metres and are divided
 * by the config's distance multiplier to give a world z. `Cleanup` reverses the work on the pig
 * once, however often it is called.
 */
#include "game/levels/LevelHolder.h"

#include "engine/physics/Physics.h"
#include "engine/render/TerrainRenderer.h"
#include "game/cameras/intro/LevelIntroCinematic.h"
#include "game/chests/RecordChest.h"
#include "game/chests/SimpleChest.h"
#include "game/config/DeveloperSwitches.h"
#include "game/flight/PigController.h"
#include "game/flight/body/CrashBreakup.h"
#include "game/flight/bonus/WindBoost.h"
#include "game/flight/sled/SledReferences.h"
#include "game/flight/sled/SurfaceProfile.h"
#include "game/flight/sled/TerrainSurfaceDetector.h"
#include "game/hazards/birds/BirdsController.h"
#include "game/hazards/destruction/DestroyableObject.h"
#include "game/hazards/giant/Giant.h"
#include "game/hazards/items/ItemFlyLevelVisual.h"
#include "game/levels/PlayBoundsVolume.h"
#include "game/levels/RandomTemplatePlacer.h"
#include "game/levels/WaterGroundObstacle.h"
#include "game/levels/markers/FinishLine.h"
#include "game/levels/markers/FlagRecord.h"
#include "game/levels/markers/LineRecord.h"
#include "game/levels/markers/TextRecord.h"
#include "game/saving/SaveController.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {
namespace {

REGISTER_COMPONENT(LevelHolder);

/// The ribbon starts far out to the right, and runs left across the course.
constexpr float FlagProbeHeight = 1000;
constexpr float FlagLeadZ = 4;
/// Above the flag and behind it, in a chest's own directions (see `ChestBase::ViewTurn`).
constexpr Vector3 ChestFromFlag{0, 2.25f, -5};

// Inactive children count too, so an object that is switched off at load is still initialised and
// still takes its place in the numbering that callers derive from this order.
template <class T>
std::vector<Ref<T>> AllBelow(const Node& root) {
    const std::vector<T*> found = root.GetAllInChildren<T>(Search::IncludeInactive);
    return {found.begin(), found.end()};
}

} // namespace

void LevelHolder::Describe(Fields& f) {
    f("_config", _config);
    f.Optional("_terrainSurfaceDetector", _terrainSurfaceDetector);
    f("_sledSurfaceProfiles", _sledSurfaceProfiles);
    f.Optional("_sledReferencesPrefab", _sledReferencesPrefab);
    f.Optional("_environmentParent", _environmentParent);
    f.Optional("_intro", _intro);
    f.Optional("_playBoundsVolume", _playBoundsVolume);
    f("_flagLayers", _flagLayers);
}

void LevelHolder::Init(LevelActors& actors, FoodController& foodController) {
    _actors = actors;
    // Raised before the first subscription, because `Cleanup` does nothing without it.
    _holdsActors = true;
    PigController& pig = *Pig();
    SetupSledSurface(pig);
    if (GetRecordChest()) GetRecordChest()->Initialize(foodController);
    for (const auto& house : AllBelow<DestroyableObject>(GetNode())) {
        house->Initialize(foodController);
        // The handler runs the callback it is handed at once, without any delay or condition of
        // its own.
        house->Destroyed.Subscribe(this, [](DestroyableObject&, const std::function<void()>& collect) { collect(); });
    }
    pig.OnLaunch.Subscribe(this, &LevelHolder::OnLaunch);
    pig.OnGround.Subscribe(this, &LevelHolder::OnGround);

    ApplyDeveloperSwitches();
    _finishGates = FinishGate::Collect(GetNode());
    pig.SetFinishGates(_finishGates);

    // These lists are filled only here, so `SetupWindBoostService` reaches no zone when it is
    // called before `Init`.
    _windBoosts = AllBelow<WindBoost>(GetNode());
    _waterGroundObstacles = AllBelow<WaterGroundObstacle>(GetNode());
    _giants = AllBelow<Giant>(GetNode());
    _birdsControllers = AllBelow<BirdsController>(GetNode());
    for (const auto& wind : _windBoosts)
        wind->Init(pig);
    for (const auto& water : _waterGroundObstacles)
        water->Init(pig);
    for (const auto& giant : _giants)
        giant->SetPig(pig);
    for (const auto& flock : _birdsControllers)
        flock->StartBirds();
}

// The environment and the finish go off as whole nodes. Terrain loses only its renderer, so its
// node and the other components on it stay active.
void LevelHolder::ApplyDeveloperSwitches() {
    constexpr DeveloperSwitches developer;
    if (!developer.IsEnvActive() && _environmentParent) _environmentParent->SetActive(false);
    if (!developer.IsTerrainActive())
        for (TerrainRenderer* terrain : GetNode().GetAllInChildren<TerrainRenderer>())
            terrain->SetEnabled(false);
    if (!developer.IsFinishActive())
        for (FinishLine* finish : GetNode().GetAllInChildren<FinishLine>())
            finish->GetNode().SetActive(false);
}

Ref<PigController> LevelHolder::TryGetPig() const {
    // Both tests are needed: `Cleanup` lowers the flag but leaves `_actors` set, and `Pig()`
    // dereferences `_actors`, which is empty before `Init`.
    return _holdsActors && _actors ? Pig() : nullptr;
}

void LevelHolder::Cleanup() {
    // Only once: by the time of a later call, the actors may serve another level.
    if (!std::exchange(_holdsActors, false)) return;
    // Flocks belong to the level and need no actors, so they are stopped before the return below
    // can cut the rest short.
    for (const auto& flock : _birdsControllers)
        if (flock) flock->StopBirds();
    // When the level is destroyed, the actors or the pig may have gone first, and then there is
    // nothing left to undo on them. `_actors` is tested first because `Pig()` goes through it.
    if (!_actors || !Pig()) return;

    PigController& pig = *Pig();
    pig.OnLaunch.Unsubscribe(this);
    pig.OnGround.Unsubscribe(this);
    // The pig outlives the level, so it must not keep this level's gates or wind zones.
    pig.SetFinishGates({});
    pig.ClearWindZones();
    for (const auto& water : _waterGroundObstacles)
        if (water) water->Cleanup();
}

// Needs the actors from `Init`. The chests may be absent, but the pig, the flag and the text are
// used untested and must exist.
void LevelHolder::ResetFail() {
    for (const auto& flock : _birdsControllers)
        if (flock) flock->ShuffleCenters();
    Pig()->ResetPigAfterFly();
    GetFlagRecord()->Reset();
    GetTextRecord()->Hide();
    // `OnGround` may have hung the text on the body anchor, so it goes back to the pig's own node.
    GetTextRecord()->SetFollower(Pig()->GetNode(), false);
    if (GetSimpleChest()) GetSimpleChest()->PlayHide();
    if (GetRecordChest()) GetRecordChest()->PlayHide();
    for (const auto& giant : _giants)
        if (giant) giant->ResetAi();
}

void LevelHolder::OnLaunch() {
    GetTextRecord()->Appear();
    GetTextRecord()->SetFollower(Pig()->GetNode(), false);
}

void LevelHolder::OnGround() {
    // Without breakup the text stays on the pig's node, where `OnLaunch` put it.
    if (CrashBreakup::Enabled()) GetTextRecord()->SetFollower(Pig()->BodyAnchor(), false);
}

void LevelHolder::SetupSled() {
    PigController& pig = *Pig();
    const Ref<Node> mount = pig.SkinRefs() ? pig.SkinRefs()->SledRoot() : nullptr;
    // Does nothing unless the level has a sled, the pig's skin offers a mount for it, and the pig
    // wears no wings.
    if (!_sledReferencesPrefab || !mount || !pig.NoWings()) return;
    // The old sled is taken off at once: until the end of the frame it would lift the pig a second time.
    pig.SpawnSled(_sledReferencesPrefab);
}

void LevelHolder::SetupSledSurface(PigController& pig) {
    pig.SetupSledSurface(_terrainSurfaceDetector, _sledSurfaceProfiles);
}

void LevelHolder::SetTextRecord() {
    Pig()->SetTextRecord(GetTextRecord(), Config().DistanceMultiplier());
}

void LevelHolder::SetupWindBoostService(WindBoostService& service) {
    for (const auto& wind : _windBoosts)
        wind->SetService(&service);
}

void LevelHolder::SetScale(float scale) {
    Pig()->GetNode().SetLocalScale(Vector3(scale));
}

void LevelHolder::SetupCollectibles(SaveController& save, CurrencyService& currency, int progressIndex,
                                    std::function<void()> onBurgerCollected) {
    // A city is laid out as it loads, so this is where its items get their keys: their places among their kind.
    for (int index = 0; const auto& ruby : AllBelow<RubyLevelVisual>(GetNode())) {
        // The index has to be assigned before `Id()` is read, since that id is the key for both
        // the saved lookup and the mark below.
        ruby->AssignIdFromName(index++);
        const int id = ruby->Id();
        // The callback copies the progress index and the id but refers to `save`, which must
        // therefore outlive the ruby.
        ruby->Init(Pig(), &currency, save.GameData().IsRubyCollected(progressIndex, id), [=, &save] {
            save.GameData().MarkRubyCollected(progressIndex, id);
            save.SaveGame();
        });
    }
    for (int index = 0; const auto& burger : AllBelow<BurgerLevelVisual>(GetNode())) {
        burger->AssignIdFromName(index++);
        const int id = burger->Id();
        burger->Init(Pig(), &currency, save.GameData().IsBurgerCollected(progressIndex, id), [=, &save] {
            save.GameData().MarkBurgerCollected(progressIndex, id);
            // Runs between the mark and the save, so it already sees this burger as collected, and
            // whatever it changes in the save data is written along with it. It must not be empty.
            onBurgerCollected();
            save.SaveGame();
        });
    }
}

void LevelHolder::HideCollectibles() {
    // Passes true where `SetupCollectibles` passes the saved collected state, with no currency and
    // no callback, so nothing is credited or recorded.
    for (const auto& item : AllBelow<ItemFlyLevelVisual>(GetNode()))
        item->Init(Pig(), nullptr, true, {});
}

void LevelHolder::PlaceRandomObjects(int seed) {
    for (int index = 0; const auto& placer : AllBelow<RandomTemplatePlacer>(GetNode()))
        placer->Place(seed, index++);
}

void LevelHolder::ShowNewRecord(float maxLevelDistance) {
    SetInitialLine(maxLevelDistance);
}

void LevelHolder::SetInitialLine(float maxLevelDistance) {
    // With a best of 500 metres and a multiplier of 2, the ribbon lies at z = 250.
    _actors->GetLineRecord()->Appear({RibbonStartX, 0, maxLevelDistance / Config().DistanceMultiplier()});
}

void LevelHolder::SetRecordPosition() {
    // `SetDistanceTraveled` must come first. A flight of 300 metres with a multiplier of 2 gives
    // 150 + 4 = 154.
    const float z = _distanceTraveled / Config().DistanceMultiplier() + FlagLeadZ;
    const Vector3 above(Pig()->GetNode().Position().x, FlagProbeHeight, z);
    const LayerMask layers = _flagLayers.value_or(LayerMask::Named("Ground"));
    // The ray drops from high above the pig's x onto the flag layers. If it meets nothing, the
    // flag stays where it was and is not raised.
    if (const auto hit = Physics::Raycast(above, Axis::Down, Infinity, {layers})) {
        GetFlagRecord()->GetNode().SetPosition(hit->point);
        Log::Info("Ground");
        // Planted, the flag comes up and throws the coins it was handed.
        GetFlagRecord()->Appear();
    }
}

// Reads the flag's present position, so call it after `SetRecordPosition`. The offset is turned
// into the chest's viewing direction before it is added.
void LevelHolder::PlaceChestAtFlag(ChestBase& chest) const {
    chest.GetNode().SetPosition(GetFlagRecord()->GetNode().Position() + ChestBase::ViewTurn() * ChestFromFlag);
}

float LevelHolder::FinishDistanceAt(const Vector3& position) const {
    return FinishGate::FinishDistanceAt(_finishGates, position, Config().DistanceMultiplier(),
                                        Config().TargetDistance());
}

} // namespace Vostrelin
