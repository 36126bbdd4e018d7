#pragma once

#include "engine/ui/Graphic.h"
#include "game/common/Game.h"

namespace Vostrelin {

class PopupBackdrop;

/// A root canvas's one dimming layer. Every frame it moves just under the frontmost popup that has a visible
/// backdrop, and takes that backdrop's colour.
class SharedPopupDimmer : public Component {
public:
    /// Makes the dimmer of the graphic's root canvas, unless it has one.
    static void EnsureFor(Graphic& graphic);

private:
    void OnCreate() override;
    void LateUpdate() override;
    void ChooseTopBackdrops();
    void PlaceUnder(Node& popup);
    Color Composite();

    Ref<Node> _rootCanvas;
    std::vector<PopupBackdrop*> _top;
    Ref<Node> _loggedPopup;
};

} // namespace Vostrelin
