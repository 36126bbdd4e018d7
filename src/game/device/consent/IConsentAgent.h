#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Settles one consent during boot.
class IConsentAgent {
public:
    virtual ~IConsentAgent() = default;

    virtual std::string_view Name() const = 0;
    virtual Task<> InitializeAsync() { return {}; }
    /// True when the consent is granted.
    virtual Task<bool> CheckConsentAsync() = 0;
};

} // namespace Vostrelin
