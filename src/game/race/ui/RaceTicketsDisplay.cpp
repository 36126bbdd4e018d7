/*
 * Construct shows the ticket count at once; Update then adds up unscaled frame time and asks again
 * at each RefreshSeconds, so slowed or paused game time does not delay it.
 */
#include "game/race/ui/RaceTicketsDisplay.h"

#include "game/race/profile/RaceProfileService.h"

namespace Vostrelin {
REGISTER_COMPONENT(RaceTicketsDisplay);

void RaceTicketsDisplay::Construct() {
    Refresh();
}

void RaceTicketsDisplay::Update() {
    _sinceRefresh += Time::UnscaledDeltaTime();
    if (_sinceRefresh < RefreshSeconds) return;
    _sinceRefresh = 0;
    Refresh();
}

void RaceTicketsDisplay::Refresh() {
    if (!_raceProfile) return;
    View().SetBalance(_raceProfile->TicketsNow().value_or(0));
}

} // namespace Vostrelin
