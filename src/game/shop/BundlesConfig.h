#pragma once

#include "engine/core/Runtime.h"
#include "game/common/Game.h"

namespace Vostrelin {

// TODO(shop): the bundles. Until there are any, none is switched off.
struct BundlesRemoteConfig {
    /// The props of the bundle that sells this skin.
    std::vector<std::string> PropsSoldWith(std::string_view /*skinId*/) const { return {}; }
    bool IsSkinDisabled(std::string_view /*skinId*/) const { return false; }
};

/// The bundles' remote configuration as it stands.
class BundlesConfig final : public System {
public:
    static const BundlesRemoteConfig& Current() { return GetSystem<BundlesConfig>()._current; }
    static Event<>& Changed() { return GetSystem<BundlesConfig>()._changed; }

private:
    BundlesRemoteConfig _current;
    Event<> _changed;
};

} // namespace Vostrelin
