#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sky.h"

namespace Engine {

class DrawList;

/// A sky as flat-coloured meshes around the origin, each cloud and each run of a skyline apart so that it can be
/// culled.
class SkyDome {
public:
    static constexpr float Radius = 100;

    /// Adds them from back to front, building them first if the sky has changed. `seconds` moves the clouds. Below
    /// the horizon the dome is the haze alone, so that it is left out unless `withFloor`, for a picture cleared to the
    /// haze beforehand.
    void Submit(DrawList& list, const Sky& sky, const Color& haze, float seconds, bool withFloor);

private:
    void Build();

    std::optional<Sky> _sky;
    Color _haze;
    Material _material{.unlit = true, .doubleSided = true, .fog = false};
    Mesh _floor, _backdrop;
    std::vector<Mesh> _clouds, _skylines;
};

} // namespace Engine
