#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class PopupBackdrop;

/// A root canvas's one dimming layer. Every frame it moves just under the frontmost popup that has a visible
/// backdrop, and takes that backdrop's colour.
class SharedPopupDimmer : public Component {
public:
    /// Hands the backdrop to its canvas's dimmer, which is made if need be.
    static void Enlist(PopupBackdrop& backdrop);

private:
    void LateUpdate() override;
    void ChooseTopBackdrops();
    void PlaceUnder(Node& popup);
    Color Composite();

    Ref<Node> _rootCanvas;
    std::vector<Ref<PopupBackdrop>> _backdrops;
    std::vector<PopupBackdrop*> _top;
    Ref<Node> _loggedPopup;
};

} // namespace Vostrelin
