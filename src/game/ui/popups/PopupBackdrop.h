#pragma once

#include "engine/ui/Graphic.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Marks a popup's dimming graphic. It still takes taps but is not drawn: the canvas's one `SharedPopupDimmer` shows
/// the colour of the popup in front, so stacked popups do not darken the screen further.
class PopupBackdrop : public Component {
public:
    /// Every enabled backdrop, of every canvas, in the order they were enabled.
    static const std::vector<PopupBackdrop*>& Active() { return _active; }

    /// The graphic's colour under the popup's own groups.
    Color EffectiveColor() const;
    Node& PopupRoot() const { return *_popupRoot; }
    /// Keeps the graphic from being drawn; its colour stays for the dimmer.
    void Hide();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    static inline std::vector<PopupBackdrop*> _active;

    Ref<Node> _popupRoot;
};

} // namespace Vostrelin
