#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Keeps its node's forward axis on the main camera or, with `toogleRotation`, away from it.
class LookAtCamera : public Component {
public:
    bool toogleRotation = false;

    void Describe(Fields& f) override { f("toogleRotation", toogleRotation); }

private:
    void LateUpdate() override;

    Ref<Node> _camera;
};

} // namespace Vostrelin
