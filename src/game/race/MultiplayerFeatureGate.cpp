/*
 * Ties the registration of the multiplayer fragment to the service's widget state, once at start
 * and again on each change of availability.
 */
#include "game/race/MultiplayerFeatureGate.h"

#include "game/race/MultiplayerService.h"
#include "game/ui/fragments/FragmentService.h"

namespace Vostrelin {

Task<> MultiplayerFeatureGate::PostInitialize(CancellationToken) {
    _service.OnAvailabilityChanged.Subscribe(this, &MultiplayerFeatureGate::Refresh);
    Refresh();
    return {};
}

void MultiplayerFeatureGate::Dispose() {
    _service.OnAvailabilityChanged.Unsubscribe(this);
}

// Also runs when the widget goes from locked to open, so RegisterFragment can be called for a
// fragment that is already registered.
void MultiplayerFeatureGate::Refresh() {
    if (_service.WidgetState() != FeatureWidgetState::Hidden)
        _fragments.RegisterFragment(FragmentId::Multiplayer);
    else
        _fragments.UnregisterFragment(FragmentId::Multiplayer);
}

} // namespace Vostrelin
