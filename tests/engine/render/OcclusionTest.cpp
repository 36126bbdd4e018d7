#include "engine/render/Occlusion.h"

#include "engine/core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <ranges>

namespace Engine {
namespace {

Vector3 Corner(int i) {
    return {i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1};
}

/// Whether the segment from `eye` to `point` passes through the box, as the map of the cube from -1 to 1 into the
/// world.
bool Crosses(const Matrix4& box, Vector3 eye, Vector3 point) {
    const Matrix4 toCube = glm::inverse(box);
    const Vector3 from = MultiplyPoint(toCube, eye), way = MultiplyPoint(toCube, point) - from;
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (way[axis] == 0) {
            if (std::abs(from[axis]) > 1) return false;
            continue;
        }
        const float a = (-1 - from[axis]) / way[axis], b = (1 - from[axis]) / way[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    return enter <= leave;
}

TEST(Occlusion, WhatItHidesLiesBehindASolidAlongEveryRayInView) {
    // Walls and blocks, thin far ones among them, some overlapping, and things of every size about and behind them:
    // every point in view of a thing said to be hidden must lie behind a solid, seen from the eye.
    RandomGenerator random(3);
    int hidden = 0, asked = 0;
    for (int scene = 0; scene < 400; ++scene) {
        SCOPED_TRACE(scene);
        const View view{.position = {random.Range(-50.f, 50.f), random.Range(0.f, 30.f), 0},
                        .rotation = Euler(random.Range(-20.f, 20.f), random.Range(-30.f, 30.f), 0),
                        .aspect = 540.f / 960};
        Occlusion occlusion;
        occlusion.Begin(view);
        std::vector<Matrix4> solids;
        const int count = random.Range(1, 4);
        for (int i = 0; i < count; ++i) {
            const float distance = random.Range(4.f, 300.f);
            const Vector3 size(random.Range(1.f, 40.f), random.Range(1.f, 30.f),
                               random.Chance(0.5f) ? random.Range(0.05f, 0.5f) : random.Range(1.f, 30.f));
            const Vector3 at = view.ViewportToWorld({random.Range(0.f, 1.f), random.Range(0.f, 1.f), distance});
            const Matrix4 solid = Trs(at, Euler(random.Range(-40.f, 40.f), random.Range(0.f, 360.f), 0), size);
            // Only one wholly in front of the eye hides anything.
            if (std::ranges::all_of(std::views::iota(0, 8), [&](int corner) {
                    return view.WorldToViewport(MultiplyPoint(solid, Corner(corner))).z > view.nearClip;
                })) {
                solids.push_back(solid);
                occlusion.AddSolid(solid);
            }
        }
        if (solids.empty()) continue;
        for (int query = 0; query < 30; ++query) {
            const Matrix4 solid = solids[random.Index(solids.size())];
            // Most near the solid's surface, where a fault shows first: some small ones just in front of where a ray
            // enters it, in the least depth of a cell.
            Vector3 at = MultiplyPoint(solid, random.InsideUnitSphere() * 1.2f);
            Vector3 size(random.Range(0.05f, 4.f), random.Range(0.05f, 4.f), random.Range(0.05f, 4.f));
            const float kind = random.Value();
            if (kind < 0.4f) {
                size = Vector3(random.Range(0.01f, 0.2f));
                const Vector3 inside = MultiplyPoint(
                    solid, Vector3(random.Range(-0.9f, 0.9f), random.Range(-0.9f, 0.9f), random.Range(-0.9f, 0.9f)));
                const Vector3 way = Normalized(inside - view.position);
                float enter = 0;
                for (float step = Distance(inside, view.position); step > 1e-4f; step /= 2)
                    if (!Crosses(solid, view.position, view.position + way * (enter + step))) enter += step;
                at = view.position + way * (enter - random.Range(2.f, 6.f) * size.x);
            } else {
                at += view.Forward() * (kind < 0.8f ? random.Range(-3.f, 3.f) : random.Range(3.f, 60.f));
            }
            const Matrix4 box = Trs(at, random.Rotation(), size);
            ++asked;
            if (!occlusion.Hides(box)) continue;
            ++hidden;
            constexpr int Steps = 6;
            for (int corner = 0; corner < 8; ++corner)
                for (int u = 0; u <= Steps; ++u)
                    for (int v = 0; v <= Steps; ++v) {
                        // Across the three faces that meet at the corner.
                        const Vector3 from = Corner(corner);
                        for (int face = 0; face < 3; ++face) {
                            Vector3 local = from;
                            local[(face + 1) % 3] -= from[(face + 1) % 3] * 2 * static_cast<float>(u) / Steps;
                            local[(face + 2) % 3] -= from[(face + 2) % 3] * 2 * static_cast<float>(v) / Steps;
                            const Vector3 point = MultiplyPoint(box, local), seen = view.WorldToViewport(point);
                            if (seen.x < 0 || seen.x > 1 || seen.y < 0 || seen.y > 1 || seen.z < view.nearClip)
                                continue;
                            ASSERT_TRUE(std::ranges::any_of(solids, [&](const Matrix4& s) {
                                return Crosses(s, view.position, point);
                            })) << "a point of a hidden thing can be seen";
                        }
                    }
        }
    }
    // Not a test that passes by hiding nothing.
    EXPECT_GT(hidden, asked / 10) << hidden << " of " << asked;
}

TEST(Occlusion, HidesWhatLiesJustBehindASolidAndNothingThatItOnlyPartlyCovers) {
    const View view{.aspect = 540.f / 960};
    Occlusion occlusion;
    occlusion.Begin(view);
    // A wall 20 wide and 16 high, 0.2 thick, 100 ahead: a solid shallow for its distance.
    occlusion.AddSolid(Trs({0, 0, 100}, NoRotation, {10, 8, 0.1f}));
    const struct {
        const char* what;
        Vector3 at;
        bool hidden;
    } cases[] = {
        {"right behind it", {0, 0, 101}, true},
        {"far behind it", {0, 0, 1000}, true},
        {"inside it", {0, 0, 100}, false},
        {"just in front", {0, 0, 99}, false},
        {"partly above it", {0, 8, 120}, false},
        {"beside it", {12, 0, 120}, false},
        {"behind it near its corner", {7, 5, 101}, true},
    };
    for (const auto& [what, at, hidden] : cases)
        EXPECT_EQ(occlusion.Hides(Trs(at, NoRotation, Vector3(0.5f))), hidden) << what;
    // Turned aside, a wall hides what lies just behind its face, though its far end lies deeper.
    occlusion.Begin(view);
    occlusion.AddSolid(Trs({0, 0, 20}, Euler(0, 60, 0), {10, 8, 1}));
    EXPECT_TRUE(occlusion.Hides(Trs({0, 0, 19}, NoRotation, Vector3(0.1f))));
    EXPECT_FALSE(occlusion.Hides(Trs({0, 0, 17.5f}, NoRotation, Vector3(0.1f))));
    // A view without perspective hides nothing, nor a solid that reaches behind the eye.
    Occlusion flat;
    flat.Begin({.orthographic = true});
    flat.AddSolid(Trs({0, 0, 100}, NoRotation, {10, 8, 0.1f}));
    EXPECT_FALSE(flat.Hides(Trs({0, 0, 101}, NoRotation, Vector3(0.5f))));
    occlusion.Begin(view);
    occlusion.AddSolid(Trs({0, 0, 0}, NoRotation, Vector3(5)));
    EXPECT_FALSE(occlusion.Hides(Trs({0, 0, 10}, NoRotation, Vector3(0.5f))));
}

} // namespace
} // namespace Engine
