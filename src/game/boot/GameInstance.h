#pragma once

#include "engine/core/Runtime.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// One run of the game, from the boot scene to shutdown. Whoever owns it steps its runtime.
class GameInstance {
public:
    /// Throws when another game is running on the same data folder.
    GameInstance(RuntimeOptions options, std::string serverUrl);
    ~GameInstance();

    Runtime& GetRuntime() { return _runtime; }
    /// The services appear a few frames after the start, when the main scene has loaded.
    Container& Services() { return _services; }

    /// Tells the services that the game is ending. A game that is freed without this ends as if it had been killed.
    void AnnounceQuit();

private:
    Runtime _runtime;
    Container _services;
};

} // namespace Vostrelin
