#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

/// The clouds that cover the screen while the game changes places. Open it with `ShowModalAsync`, which hands back
/// the one already open, and close it with `TryCloseModal`.
class LoadingPopupController : public PopupController {};

class LoadingPopupView : public PopupView {
public:
    /// How long the clouds need to cover the screen.
    static constexpr float CoverDurationSec = 0.75f;

    Task<> ShowAsync(CancellationToken ct) override;
    Task<> HideAsync(CancellationToken ct) override;
};

} // namespace Vostrelin
