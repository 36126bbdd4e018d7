#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// A service that the boot pipeline brings up. Within a stage, every `Initialize` ends before any `PostInitialize`
/// begins.
class IService {
public:
    virtual ~IService() = default;
    virtual Task<> Initialize(CancellationToken) { return {}; }
    virtual Task<> PostInitialize(CancellationToken) { return {}; }
};

/// Marks a service of the first stage, which may rely only on others of that stage.
class IEssentialService {
public:
    virtual ~IEssentialService() = default;
};

} // namespace Vostrelin
