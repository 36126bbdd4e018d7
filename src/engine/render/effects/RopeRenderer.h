#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace Engine {

/// A rubber band through a row of nodes, for looks only. It grows thin when stretched beyond the length that it first
/// had, and twangs when let go. It is a tube, or with a `link` mesh a chain of those.
class RopeRenderer final : public Renderer {
public:
    std::vector<Ref<Node>> points;
    float radius = 0.15f;
    float thicknessScale = 1;
    /// The colours of the stripes along a tube, times the material's.
    std::vector<Color> stripes;
    /// A model one unit long along y, and as wide as the rope at a width of 1.
    MeshAsset link;
    /// Stripes or links, from each point to the next.
    int segments = 8;

    /// While held, as at first, it passes exactly through its points. Otherwise its middle springs after them.
    void SetHeld(bool isHeld) { _isHeld = isHeld; }
    bool IsHeld() const { return _isHeld; }
    /// Ends any swinging.
    void Settle();

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    void Submit(DrawList& list) override;
    void Describe(Fields& f) override;

private:
    struct Knot {
        Vector3 position;
        Vector3 velocity = VectorZero;
    };

    void OnEnable() override;
    void LateUpdate() override;
    /// After whatever moves the points late in the frame.
    int ExecutionOrder() const override { return 1000; }
    float CurrentLength() const;
    Vector3 DirectionAt(std::size_t knot) const;
    void BuildTube(float thickness);
    void BuildChain(float thickness);

    std::vector<Knot> _knots;
    float _restLength = 0;
    bool _isHeld = true;
    Mesh _tube;
    std::vector<Matrix4> _links;
};

} // namespace Engine
