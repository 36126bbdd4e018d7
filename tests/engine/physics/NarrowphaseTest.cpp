/*
 * Checks that the yes-or-no touch test agrees with the full sweep against two long surfaces, a
 * triangle mesh and a terrain. Random balls are swept along each one, and Touches must answer true
 * exactly when Sweep returns a hit. One generator with a fixed seed feeds both surfaces, so a
 * failure comes back on the next run.
 */
#include "engine/physics/world/Narrowphase.h"

#include "engine/core/RandomGenerator.h"
#include "engine/scene/TerrainData.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gtest/gtest.h>

namespace Engine::Simulation {
namespace {

/// A long ridged road of triangles, and hilly ground: sweeps along them cross many stretches and triangles.
struct Surfaces {
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> indices;
    std::optional<Shape> road;
    std::optional<Shape> ground;

    Surfaces() {
        for (std::uint32_t plank = 0; plank <= 200; ++plank) {
            // Even planks have their edges at 0 and their middle at 1, odd ones at 0.4 and 0.6, so
            // the road folds at each plank instead of lying flat.
            const float z = static_cast<float>(plank), ridge = plank % 2 == 0 ? 0.0f : 0.4f;
            positions.insert(positions.end(), {Vector3(-6, ridge, z), Vector3(0, 1 - ridge, z), Vector3(6, ridge, z)});
            if (plank == 0) continue;
            // Three vertices a plank: plank 1 has row = 3 and last = 0, and its four triangles
            // join vertices 0, 1, 2 to 3, 4, 5. Plank 0 has nothing behind it to join.
            const std::uint32_t row = 3 * plank, last = row - 3;
            indices.insert(indices.end(), {last, row, row + 1, last, row + 1, last + 1});
            indices.insert(indices.end(), {last + 1, row + 1, row + 2, last + 1, row + 2, last + 2});
        }
        road = Shape::Surface(std::make_shared<TriangleTree>(positions, indices), Vector3(1));
        auto terrain = std::make_shared<TerrainData>(Rect{-50, 0, 100, 200}, 21, 41, std::vector<TerrainLayer>(1));
        for (int row = 0; row < terrain->Rows(); ++row)
            for (int column = 0; column < terrain->Columns(); ++column)
                terrain->SetHeight(column, row, 2 * std::sin(0.3f * static_cast<float>(column + 2 * row)));
        ground = Shape::Ground(terrain);
    }
};

TEST(Narrowphase, TouchesAlongASurfaceExactlyWhereTheSweepFindsAHit) {
    const Surfaces surfaces;
    RandomGenerator random(17);
    const auto uniform = [&](float low, float high) { return random.Range(low, high); };
    for (const Shape* shape : {&*surfaces.road, &*surfaces.ground}) {
        const PlacedShape placed{*shape, btTransform::getIdentity()};
        int touches = 0, misses = 0, sweeps = 0;
        for (; sweeps < 600; ++sweeps) {
            const btSphereShape sphere(uniform(0.1f, 2));
            const Vector3 from{uniform(-8, 8), uniform(-1, 4), uniform(-5, 150)};
            // Still, short, and longer than several of the stretches that a long sweep goes in.
            const float length = sweeps % 5 == 0 ? 0 : sweeps % 5 == 1 ? uniform(0, 2) : uniform(10, 80);
            const Vector3 motion = length * Normalized(Vector3{uniform(-1, 1), uniform(-0.3f, 0.3f), uniform(-1, 1)});
            const Solid solid{sphere, Translation(ToBullet(from))};
            const bool hit = Sweep(solid, ToBullet(motion), placed).has_value();
            ASSERT_EQ(Touches(solid, ToBullet(motion), placed), hit)
                << "from " << from.x << ", " << from.y << ", " << from.z << " by " << motion.x << ", " << motion.y
                << ", " << motion.z;
            ++(hit ? touches : misses);
        }
        // Agreement would prove little if one answer made up nearly all of them, so each must come
        // up in more than 60 of the 600 sweeps.
        EXPECT_GT(touches, sweeps / 10);
        EXPECT_GT(misses, sweeps / 10);
    }
}

} // namespace
} // namespace Engine::Simulation
