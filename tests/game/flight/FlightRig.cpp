/*
 * Builds a flight that a test can play by touch and then measure. SetUp lays the slope and wires
 * the pig, the slingshot, its input area and the upgrades together; a test then calls Seat, Pull
 * and FlyToTheEnd in that order. The pig's signals append to the events list, which Seat clears
 * and FlyToTheEnd watches.
 */
#include "tests/game/flight/FlightRig.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Terrain.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/slingshot/SlingshotInputArea.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {
namespace {

Ref<Node> Spawn(std::string_view json) {
    return Instantiate(Template::FromJson(ParseJson(json, "rig")));
}

} // namespace

void FlightRig::SetUp() {
    Boot();
    BuildSlope();
    pig = Instantiate(PigTemplate(), Origin + Vector3{-3, 0.25f, -4}, NoRotation)->Require<PigController>();
    slingshot = Instantiate(Template("actors/slingshot"), Origin, NoRotation)->Require<SlingshotController>();
    slingshot->SetPigController(pig);
    slingshot->SetInputLock(false);
    Spawn(R"({"Canvas": {"order": 30000}, "children": [{"name": "Area", "UiRect": {}, "SlingshotInputArea": {}}]})")
        ->GetInChildren<SlingshotInputArea>()
        ->SetSlingshot(slingshot);

    // The upgrade controller is the game's own, so its current pig and overrides are set here
    // before the pig takes its config from it.
    auto& upgrades = Get<UpgradeController>();
    upgrades.SetCurrentPig(Asset<PigFlightConfig>::Load("pigs/base"));
    upgrades.ReloadFlightPresetOverrides();
    pig->SetUpgradeController(&upgrades);
    pig->SetBaseConfig(upgrades.CurrentPigConfig());
    const SkinConfig& skin = Get<SkinsService>().GetDefaultSkin();
    pig->ApplySkin(*Game().Services().Instantiate<SkinReferences>(skin.skinPrefab), skin);
    pig->SpawnLevelWings(Template("actors/wings/farm"));
    pig->ApplyCFG();

    pig->OnLaunch.Subscribe(this, [this] { events.emplace_back("launch"); });
    pig->OnHitByProjectile.Subscribe(this, [this] { events.emplace_back("hit"); });
    pig->OnGround.Subscribe(this, [this] { events.emplace_back("ground"); });
    pig->OnFinishLineCrossed.Subscribe(this, [this] { events.emplace_back("finish"); });
}

void FlightRig::BuildSlope() {
    constexpr int Rows = 201;
    auto data = std::make_shared<TerrainData>(Rect{-1000, -100, 2000, 4000}, 2, Rows, std::vector<TerrainLayer>(1));
    // Rows lie 20 apart from z = -100 to 3900 and both columns get the same height, so the ground
    // falls along z alone. It is at 0 where z = 20 and near -112.9 where z = 980, which is 960 /
    // 1913 of the fall.
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < 2; ++column)
            data->SetHeight(column, row, -CourseFall * InverseLerp(20, CourseLength, data->Vertex(column, row).z));
    const Ref<Node> ground =
        Spawn(R"({"tag": "Ground", "layer": "Ground", "Terrain": {}, "TerrainRenderer": {}, "TerrainCollider": {}})");
    ground->SetPosition(Origin);
    terrain = ground->Require<Terrain>();
    terrain->SetData(data);
}

void FlightRig::Seat(int pigLevel, int slingshotLevel) {
    pig->ResetPigAfterFly();
    Game().Wait(0.1);
    Get<UpgradeController>().SetUpgradeLevel(UpgradeCategory::Pig, pigLevel);
    Get<UpgradeController>().SetUpgradeLevel(UpgradeCategory::Slingshot, slingshotLevel);
    // Asked after the levels are set, because the sled is for a pig that has no wings at its new
    // level.
    if (pig->NoWings()) pig->SpawnSled(Template("actors/sleds/trough"));
    slingshot->ApplyUpgradeZOffset(slingshotLevel);
    slingshot->SetPig({0, 0}, 0.2f);
    // This outlasts the 0.2 given to SetPig, and the clear that follows drops whatever was raised
    // while seating.
    Game().Wait(0.3);
    events.clear();
}

void FlightRig::Pull(float pull, float aim) {
    // Drags are measured in shares of the screen: a full pull is 380 / 1920, about 0.198, so
    // Pull() lets go at (0.5, 0.698).
    constexpr Vector2 Start{0.5f, 0.5f}, FullDrag{340.0f / 1080, 380.0f / 1920};
    Game().Drag(Start, Start + FullDrag * Vector2{aim, pull}, 0.2);
}

float FlightRig::FlyToTheEnd() {
    // The events must have been cleared by Seat, or a "ground" from the last flight would end this
    // wait at once. One unit counts as three metres, so the course of 1933 units is 5799 metres
    // long.
    Game().WaitUntil([&] { return !events.empty() && (events.back() == "ground" || events.back() == "finish"); },
                     "the end of the flight", 90);
    return PigPosition().z * 3;
}

Ref<Node> FlightRig::AddBox(std::string tag, Vector3 center, Vector3 size, bool trigger) {
    const Ref<Node> box = Spawn(R"({"layer": "Obstacle", "BoxCollider": {"size": 1}})");
    box->SetTag(std::move(tag));
    box->SetPosition(Origin + center);
    // The collider is a unit cube, so the scale is also the size of the box in units.
    box->SetLocalScale(size);
    box->Require<BoxCollider>().SetTrigger(trigger);
    return box;
}

float FlightRig::HeightOverGround() const {
    // Origin has a y of 0, so a height in the rig's space and a world height are the same number
    // here.
    return PigPosition().y - terrain->HeightAt(pig->GetNode().Position());
}

} // namespace Vostrelin
