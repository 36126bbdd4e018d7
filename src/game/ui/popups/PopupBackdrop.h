#pragma once

#include "engine/ui/Graphic.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Marks a popup's dimming graphic. It still takes taps but is not drawn: the canvas's one `SharedPopupDimmer` shows
/// the colour of the popup in front, so stacked popups do not darken the screen further.
class PopupBackdrop : public Component {
public:
    /// The graphic's colour under the popup's own groups.
    Color EffectiveColor() const;
    Node& PopupRoot() const { return *_popupRoot; }

private:
    void OnCreate() override;
    void OnEnable() override;

    Ref<Node> _popupRoot;
};

} // namespace Vostrelin
