#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// On a sled's model: keeps it level, and the rider parts around it with it, while the node above tilts and rolls.
/// It turns about its pivot, and keeps the heading; with `_keepPitch` only the roll goes.
class SledUprightVisual final : public Component {
public:
    struct Part {
        Ref<Node> T;
        Vector3 BasePos{0};
        Quaternion BaseRot = NoRotation;
        Vector3 LastPos{0};
        Quaternion LastRot = NoRotation;
        bool Applied = false;
    };

    void Describe(Fields& f) override;

private:
    void OnEnable() override { _parts.reset(); }
    void OnDisable() override;
    void LateUpdate() override;
    void FindParts();
    /// True while nothing else has moved the part since its last correction.
    static bool StillAsLeft(const Part& part);

    Vector3 _pivot{0};
    bool _keepPitch = true;
    float _strength = 1;
    bool _uprightRider = true;
    std::vector<std::string> _riderParts{"ScaleHolder", "Classic_Goat"};
    std::optional<std::vector<Part>> _parts;
};

} // namespace Vostrelin
