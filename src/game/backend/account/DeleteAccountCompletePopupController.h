#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

/// The last thing that a deleted player sees. It has no way out, because the game can only be restarted.
class DeleteAccountCompletePopupController final : public PopupController {
public:
    void Setup(bool serverConfirmed);

private:
    Task<> OnShow(CancellationToken ct) override;
};

} // namespace Vostrelin
