#pragma once

#include "game/common/Game.h"

namespace Engine {
class Camera;
}

namespace Vostrelin {

class PigController;

/// A child of the main camera that draws the "PigOverlay" layer over the interface, so that a dim spares the pig.
class StallTutorialPigOverlayCamera final : public Component {
public:
    static void SetPigAboveUi(PigController* pig, bool above);

    void SetActive(bool active);

private:
    void OnCreate() override;
    void CopyLens();

    Ref<Camera> _camera;
    Ref<Camera> _parentCamera; ///< Null when the parent has none: the lens is then its own.
};

} // namespace Vostrelin
