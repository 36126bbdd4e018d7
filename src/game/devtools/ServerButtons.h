#pragma once

#include "game/common/Game.h"

namespace Engine {
class DebugPage;
}

namespace Vostrelin {

/// Rows that change what the server keeps: red, and acting only on a second tap of the same row within two
/// seconds, so that a stray tap changes nothing.
class ServerButtons {
public:
    static constexpr double ConfirmWindowSeconds = 2;

    static void Add(DebugPage& page, const std::string& label, std::function<void()> action);
};

} // namespace Vostrelin
