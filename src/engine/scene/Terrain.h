#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/TerrainData.h"

namespace Engine {

/// A recipe for a terrain that a template can name. Register each with `REGISTER_TYPE(TerrainSource, Class)`.
class TerrainSource {
public:
    virtual ~TerrainSource() = default;
    virtual TerrainData Build() const = 0;
    virtual void Describe(Fields&) {}
};

/// Holds a height field at its node's position; rotation and scale do not apply. A `TerrainRenderer` on the same node
/// draws it and a `TerrainCollider` makes it solid. Both follow edits of the data.
class Terrain final : public Component {
public:
    /// Raised by `SetData`.
    Event<> OnDataReplaced;

    /// Built from the source when first asked for. Null when there is neither.
    const std::shared_ptr<TerrainData>& Data() const;
    void SetData(std::shared_ptr<TerrainData> data);

    /// In world space, above or below `place`. Without data the ground is level with the node.
    float HeightAt(Vector3 place) const;
    Vector3 NormalAt(Vector3 place) const;

    void Describe(Fields& f) override;

private:
    std::unique_ptr<TerrainSource> _source;
    mutable std::shared_ptr<TerrainData> _data;
};

} // namespace Engine
