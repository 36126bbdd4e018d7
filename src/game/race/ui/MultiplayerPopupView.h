#pragma once

#include "game/ui/popups/PopupView.h"

namespace Engine {
class Text;
}

namespace Vostrelin {

/// The base of every race popup's view: the popup frame's show animation and close buttons, and the one way in which
/// the race popups write what a player typed.
class MultiplayerPopupView : public PopupView {
public:
    /// Markup in a name that a player typed shows as typed.
    static std::string Literal(std::string_view typed);
    /// Writes the text, and shows its node only when there is any.
    static void SetShownText(Text& label, std::string_view text);
};

} // namespace Vostrelin
