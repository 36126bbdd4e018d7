/*
 * Builds a fixed test scene in code: the ground is shaped first, then scenery, windmills, pigs and
 * the main camera are placed. RoadAt gives the road's centre line, and heights, ground paint and
 * planting all measure sideways distance from it, so bending the road shifts the land and its
 * scenery together. Heights must be filled in before planting, because OnGround reads them back.
 * One generator with a fixed seed serves all the plantings, which keeps the scene the same from
 * run to run.
 */
#include "tools/viewer/Landscape.h"

#include "engine/core/Noise.h"
#include "engine/core/RandomGenerator.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/model/Models.h"
#include "engine/scene/Template.h"
#include "engine/scene/TerrainData.h"

namespace Tools {

using namespace Engine;

namespace {

constexpr Rect Area{-384, -96, 768, 1536};
// Divides the area into 128 by 256 cells, hence 129 by 257 vertices; halving it makes about four
// times as many.
constexpr float CellSize = 6;

/// One kind of scenery, strewn on both sides of the road.
struct Planting {
    const char* model;
    int count;
    Vector2 fromRoad; ///< least and greatest distance from its middle
    Vector2 scale;
};

constexpr Planting Plantings[] = {
    {"samples/tree", 480, {26, 260}, {0.8f, 1.4f}},
    {"samples/tree leaf=#2f9e4f", 320, {30, 260}, {0.8f, 1.5f}},
    {"samples/tree leaf=#f5a623", 120, {26, 200}, {0.7f, 1.2f}},
    {"samples/bale", 170, {3, 20}, {0.8f, 1.1f}},
    {"samples/barn", 16, {45, 90}, {0.9f, 1.2f}},
};

float RoadAt(float z) {
    return 14 * std::sin(z / 170);
}

std::shared_ptr<TerrainData> MakeValley() {
    auto valley = std::make_shared<TerrainData>(Area, RoundToInt(Area.width / CellSize) + 1,
                                                RoundToInt(Area.height / CellSize) + 1,
                                                std::vector<TerrainLayer>{{"grass", Color::FromRgb(0x7fd648)},
                                                                          {"meadow", Color::FromRgb(0x68c643)},
                                                                          {"road", Color::FromRgb(0xf2c77c)}});
    for (int row = 0; row < valley->Rows(); ++row)
        for (int column = 0; column < valley->Columns(); ++column) {
            const Vector3 at = valley->Vertex(column, row);
            // Measured along x alone, as OnGround does, so a planting's distances and the ground's
            // bands agree even where the road bends.
            const float aside = std::abs(at.x - RoadAt(at.z));
            const float hills =
                SmoothStep(0, 120, InverseLerp(30, 330, aside)) * (0.4f + PerlinNoise(at.x / 110, at.z / 110));
            // Past z = 0 the whole valley falls by 0.06 a unit, 60 at z = 1000; behind it there is
            // no such slope.
            valley->SetHeight(column, row, hills - std::max(at.z, 0.0f) * 0.06f);
            // The bounds run backwards: full road at 8 from the centre line, none at 26, half at
            // 17.
            const float road = InverseLerp(26, 8, aside);
            const float meadow = InverseLerp(0.4f, 0.7f, PerlinNoise(at.x / 45, at.z / 60));
            // In the order of the layers given to the constructor, and summing to 1: road 0.5 and
            // meadow 0.4 give 0.3, 0.2 and 0.5.
            valley->SetWeights(column, row, std::array{(1 - road) * (1 - meadow), (1 - road) * meadow, road});
        }
    return valley;
}

Vector3 OnGround(const TerrainData& valley, float aside, float z) {
    const float x = RoadAt(z) + aside;
    return {x, valley.HeightAt(x, z), z};
}

void Plant(const Planting& planting, const TerrainData& valley, RandomGenerator& random) {
    std::vector<Matrix4> copies;
    for (int i = 0; i < planting.count; ++i) {
        // The power crowds copies towards the road: a draw of 0.5 becomes about 0.33, which for 26
        // to 260 gives 103 instead of the middle, 143.
        const float aside = Lerp(planting.fromRoad.x, planting.fromRoad.y, std::pow(random.Value(), 1.6f));
        const Vector3 position = OnGround(valley, i % 2 ? aside : -aside, random.Range(Area.y, Area.YMax()));
        const Quaternion rotation = Euler(0, random.Range(0.0f, 360.0f), 0);
        copies.push_back(Trs(position, rotation, Vector3(random.Range(planting.scale.x, planting.scale.y))));
    }
    auto& renderer = Node::Create(planting.model)->Add<InstancedMeshRenderer>();
    renderer.SetMesh(Models::Load(planting.model));
    renderer.SetInstances(copies);
}

void Place(const char* model, Vector3 position, float yaw) {
    Instantiate(Template::FromJson({{"model", model}}), position, Euler(0, yaw, 0));
}

} // namespace

void BuildLandscape() {
    const std::shared_ptr<TerrainData> valley = MakeValley();
    Node::Create("Valley")->Add<TerrainRenderer>().SetData(valley);

    // Plantings draw from this in turn, so changing a count or the order of the table also moves
    // whatever is planted after it.
    RandomGenerator random(7);
    for (const Planting& planting : Plantings)
        Plant(planting, *valley, random);
    for (int i = 0; i < 8; ++i)
        Place("samples/windmill", OnGround(*valley, i % 2 ? -27 : 24, 105 + 120 * static_cast<float>(i)),
              i % 2 ? -20 : 25);

    Place("pig", OnGround(*valley, 3, -40), 200);
    // Takes a fixed height instead of the ground's: 7 along z from the camera and 2.4 below it.
    Place("pig", {0, 17.6f, 7}, 10);
    Instantiate(Template::FromJson({{"tag", "MainCamera"}, {"Camera", Json::object()}}), {0, 20, 0}, Euler(9, 0, 0));
}

} // namespace Tools
