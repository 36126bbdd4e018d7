#pragma once

#include "engine/render/effects/RibbonRenderer.h"

namespace Engine {

/// A ribbon along where its node has lately been. It starts at the node. Call `Clear` after making the node jump.
class TrailRenderer final : public RibbonRenderer {
public:
    float time = 0.5f; ///< How long a point lasts.
    float minVertexDistance = 0.2f;
    bool emitting = true;

    void Clear() { _marks.clear(); }
    void Describe(Fields& f) override;

private:
    struct Mark {
        Vector3 position;
        float time;
    };

    void OnDisable() override;
    void LateUpdate() override;
    /// After whatever moves the node late in the frame.
    int ExecutionOrder() const override { return 1000; }
    void TracePath(std::vector<Vector3>& path) const override;

    std::vector<Mark> _marks; ///< Oldest first.
};

} // namespace Engine
