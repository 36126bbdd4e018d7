#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Keeps a sled model, and the rider parts around it, level while the node it hangs from tilts and rolls.
class SledUprightVisual final : public Component {
public:
    /// A rider part, with the pose its own animation gives it and the pose it was left in.
    struct Part {
        Ref<Node> T;
        Vector3 BasePos;
        Quaternion BaseRot;
        Vector3 LastPos;
        Quaternion LastRot;
        bool Applied = false;
    };

    void Describe(Fields& f) override;

private:
    void OnEnable() override { _parts.reset(); }
    void OnDisable() override;
    void LateUpdate() override;
    void FindParts();

    Vector3 _pivot;
    bool _keepPitch = true; ///< Cancels only the roll.
    float _strength = 1;
    bool _uprightRider = true;
    std::vector<std::string> _riderParts{"ScaleHolder", "Classic_Goat"};

    std::optional<std::vector<Part>> _parts; ///< None until looked up.
};

} // namespace Vostrelin
