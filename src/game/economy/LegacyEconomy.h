#pragma once

#include "game/economy/EconomyRemoteConfig.h"

namespace Vostrelin {

/// The economy of the legacy city, which replaces the remote one while the legacy city is played. The legacy city's
/// service answers, above the economy.
class LegacyEconomy {
public:
    virtual ~LegacyEconomy() = default;

    virtual bool IsActive() = 0;
    virtual const std::optional<EconomyRemoteConfig>& Economy() = 0;
};

} // namespace Vostrelin
