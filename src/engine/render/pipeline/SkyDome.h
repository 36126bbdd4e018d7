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
    /// The depth that the sky lays: the last short of the far plane's, which a cleared depth holds. It is drawn front
    /// to back where that depth lies, each triangle taking only the pixels that none before it took, so that each pixel
    /// is shaded once.
    static constexpr float Depth = 1 - 0x1p-24f;

    /// Adds them from front to back, each one's triangles too, building them first if the sky has changed. `seconds`
    /// moves the clouds. Below the horizon the dome is the haze alone, so that it is left out unless `withFloor`, for a
    /// picture cleared to the haze beforehand.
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
