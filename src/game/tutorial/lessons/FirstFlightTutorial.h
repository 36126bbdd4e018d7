#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The scripted first flight.
// TODO(tutorial): the flight; until then there is none.
class FirstFlightTutorial {
public:
    /// Null unless the flight is due.
    static std::shared_ptr<FirstFlightTutorial> TryCreate(Container&) { return nullptr; }
    void Prepare() {}
    Task<> RunAsync() { return {}; }
};

} // namespace Vostrelin
