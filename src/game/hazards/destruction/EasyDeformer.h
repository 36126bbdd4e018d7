#pragma once

#include "engine/render/Mesh.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A mesh that takes dents, and keeps them.
class EasyDeformer final : public Component {
public:
    void AddDent(Vector3 worldPoint, float power, Vector3 impactDir);
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void LateUpdate() override;

    // In the node's own units.
    float dentRadius = 0.5f;
    float softness = 1;
    float maxDepth = 0.5f;

    std::shared_ptr<const Mesh> _rest;
    std::shared_ptr<Mesh> _mesh;
    bool _isDirty = false;
};

} // namespace Vostrelin
