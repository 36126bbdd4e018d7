#pragma once

#include "game/ui/popups/AnimatedPopupView.h"

namespace Engine {
class Text;
}

namespace Vostrelin {

/// The base of every race popup's view: its own animator opens and closes it, never for longer than a moment, and the
/// one way in which the race popups write what a player typed.
class MultiplayerPopupView : public AnimatedPopupView {
public:
    /// Reaching a state and playing it through share this budget, so a missing or looping state ends the wait.
    static constexpr double AnimationTimeoutSeconds = 2.0;

    /// Markup in a name that a player typed shows as typed.
    static std::string Literal(std::string_view typed);
    /// Writes the text, and shows its node only when there is any.
    static void SetShownText(Text& label, std::string_view text);

protected:
    Task<> WaitForStateAsync(std::string stateName, CancellationToken ct) override;
};

} // namespace Vostrelin
