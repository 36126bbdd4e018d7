#pragma once

#include "engine/render/MeshAsset.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Where one copy of a prop stands, in world space.
struct PropPose {
    Vector3 position{0};
    Quaternion rotation = NoRotation;
    float scale = 1;

    /// In JSON, one flat list: a city has many thousands.
    void Read(const Reader& reader);
    void Write(Writer& writer) const;
};

/// All the copies of one model in a city. They are drawn instanced; only solid ones within the pig's reach get a node,
/// which carries their collider.
class Scenery final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void Show();
    void AddObstacle(const PropPose& pose);

    MeshAsset _mesh;
    std::vector<PropPose> _copies;
    bool _solid = false;
    float _reach = 0; ///< the greatest x, either way, that the pig can get to
};

} // namespace Vostrelin
