#pragma once

#include "tools/driver/Driver.h"

namespace Tools {

/// Turns a fresh game's save into that of a player who knows the game and has reached `city`, with every card at
/// `cardLevel`. The game is restarted, and left standing in that city's lobby.
void JumpToCity(Driver& driver, int city, int cardLevel);

} // namespace Tools
