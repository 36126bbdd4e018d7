#pragma once

#include "game/ui/popups/AnimatedPopupView.h"

namespace Vostrelin {

/// Says that the account is gone, and whether the server confirmed it.
class DeleteAccountCompletePopupView final : public AnimatedPopupView {
public:
    void ShowServerConfirmed(bool serverConfirmed);

    void Describe(Fields& f) override;

private:
    Ref<Node> _confirmedMessage;
    Ref<Node> _unconfirmedMessage;
};

} // namespace Vostrelin
