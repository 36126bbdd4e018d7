#pragma once

#include "game/economy/display/CurrencyDisplayView.h"

namespace Vostrelin {

class RaceProfileService;

/// A counter of the race tickets that the player has now, refilled ones included (`ui/race/tickets_counter`). It asks
/// again twice a second, since tickets refill with time and are spent on the server.
class RaceTicketsDisplay final : public ElementController<CurrencyDisplayView> {
public:
    static constexpr float RefreshSeconds = 0.5f;

    /// Shows the count, 0 while it is not known yet.
    void Refresh();

private:
    void Construct() override;
    void Update() override;

    Injected<RaceProfileService> _raceProfile{*this};
    float _sinceRefresh = 0;
};

} // namespace Vostrelin
