#pragma once

namespace Vostrelin {

/// The tournament mode, with its own map, pig, upgrades and wallet.
// TODO(arena): the mode itself; until then it is never active.
class TournamentService {
public:
    bool IsActive() const { return false; }
};

} // namespace Vostrelin
