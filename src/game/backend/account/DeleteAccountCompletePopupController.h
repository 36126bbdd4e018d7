#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

/// The last thing that a deleted player sees. It has no way out, because the game can only be restarted.
class DeleteAccountCompletePopupController final : public PopupController {
public:
    void Setup(bool serverConfirmed);
    void Describe(Fields& f) override;

private:
    Task<> OnShow(CancellationToken ct) override;

    Ref<Node> _confirmedMessage;
    Ref<Node> _unconfirmedMessage;
};

} // namespace Vostrelin
