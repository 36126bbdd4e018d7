#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine {

enum class FormKind { Ball, Box, Lathe, Tube, Extrusion };

/// The geometry of one shape, around its own origin. Cylinders, cones and rings are lathes; a capsule is a tube.
struct Form {
    FormKind kind = FormKind::Ball;
    /// Ball, box: half extents. Extrusion: z is half the depth.
    Vector3 extents{1};
    /// Lathe: (radius, height), anticlockwise round the material. Extrusion: the outline. Tube: its path.
    std::vector<Vector3> points;
    /// Tube: radii spread evenly from its first point to its last.
    std::vector<float> radii;
    /// Box: the radius of its edges.
    float rounding = 0;
    bool roundEnds = false;
    /// `points` are the control points of a spline.
    bool curved = false;
    /// The scale of x and z at the top, growing from 1 at the bottom.
    Vector2 taper{1};
    /// How far vertices are pushed about at random, in the form's units.
    float roughness = 0;
};

/// Triangles with smooth normals, wound so that cross(b - a, c - a) points outward.
struct Surface {
    struct Point {
        Vector3 position;
        Vector3 normal;
    };
    std::vector<Point> points;
    std::vector<std::array<uint32_t, 3>> triangles;
};

/// `sides` is the number of segments round a full circle. A `faceted` ball is a gem of even triangles.
Surface Tessellate(const Form& form, int sides, bool faceted, uint32_t seed);

/// A repeatable value in [-1, 1]. Models must look the same in every run and leave the game's generator alone.
float ShapeNoise(uint32_t a, uint32_t b);

} // namespace Engine
