#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class PigController;
struct PigFlightConfig;

/// What the screens, the fragments, the city's loading and the cards ask of the tournament, below it: whether it is
/// on, and the map and pig it plays. The tournament's service answers.
class TournamentMode {
public:
    virtual ~TournamentMode() = default;

    virtual bool IsActive() const = 0;
    /// The tournament's map; unset when it has none.
    virtual std::optional<std::string> MapKey() const = 0;
    virtual Asset<PigFlightConfig> PigConfig() const = 0;
    /// Puts on the pig the wings or sled of the tournament's step for the sum of his card levels.
    virtual void DressPig(PigController& pig, int cardLevels) const = 0;
    /// Pays into the tournament's wallet or the solo one: into the balance while that wallet is loaded, otherwise into
    /// the parked one, saved. The caller's batch holds what the pay settles.
    virtual void PayIntoWallet(bool tournamentWallet, double coins, std::string_view source) = 0;
};

} // namespace Vostrelin
