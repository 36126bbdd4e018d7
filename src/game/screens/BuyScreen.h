#pragma once

#include "game/common/IGameState.h"
#include "game/ui/screens/ScreenView.h"

namespace Vostrelin {

/// Empty: the showcase has buttons of its own, and this only takes the place of the previous state's screen. The back
/// key clicks the showcase's back button.
class BuyScreen final : public StateScreen<BuyState> {
public:
    void LeadBackTo(Ref<Button> back) { _back = std::move(back); }
    Ref<Button> BackButton() const override { return _back; }

private:
    Ref<Button> _back;

    Task<> PlayEnterAsync(CancellationToken) override { return {}; }
    Task<> PlayExitAsync(CancellationToken) override { return {}; }
};

} // namespace Vostrelin
