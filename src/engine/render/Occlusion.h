#pragma once

#include "engine/render/View.h"

#include <array>
#include <vector>

namespace Engine {

/// A coarse picture of where a view is surely hidden, for leaving out what lies behind solids. Each cell keeps the
/// depth beyond which its whole rectangle is covered by some solid box, so a thing is hidden only when every cell it
/// can touch lies in front of its nearest point. Only a perspective view hides anything.
class Occlusion {
public:
    static constexpr int Columns = 64;

    void Begin(const View& view);
    /// A box that hides what lies behind it, as the map of the cube from -1 to 1 into the world. One that reaches
    /// nearer than the near plane or beyond the far one hides nothing.
    void AddSolid(const Matrix4& box);
    /// Whether all that the view can show of a box, as the map of the cube from -1 to 1 into the world, lies behind
    /// solids.
    bool Hides(const Matrix4& box) const;
    /// Whether any solid was added since `Begin`.
    bool Any() const { return _any; }

private:
    /// Into the cells' space, x and y from 0 to the columns and rows, and the depth along the view; false behind
    /// the near plane.
    bool Project(Vector3 world, Vector3& cell) const;

    View _view;
    bool _active = false;
    bool _any = false;
    int _rows = 0;
    Vector3 _right{0}, _up{0}, _forward{0};
    Vector2 _scale{0}; ///< from a point's view-space x and y over its depth to cells, about the middle
    std::vector<float> _depths;
    float _nearest = Infinity; ///< of the cells' depths
};

} // namespace Engine
