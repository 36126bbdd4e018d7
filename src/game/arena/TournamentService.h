#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

struct PigFlightConfig;

/// The tournament mode, with its own map, pig, upgrades and wallet.
// TODO(arena): the mode itself; until then it is never active.
class TournamentService {
public:
    bool IsActive() const { return false; }
    /// The content key of its map.
    std::optional<std::string> MapKey() const { return std::nullopt; }
    Asset<PigFlightConfig> PigConfig() const { return {}; }
};

} // namespace Vostrelin
