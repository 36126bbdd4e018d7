#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Throws a flight's coins into the air.
// TODO(chests): the effect. The record flag has none yet.
class CoinLaunchController final : public Component {
public:
    void LaunchForget(double /*coins*/) {}
};

} // namespace Vostrelin
