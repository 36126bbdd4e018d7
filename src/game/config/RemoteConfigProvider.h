/*
 * Passes document lookups straight to the static functions of FallbackRemoteConfigProvider and
 * keeps no state of its own, so the choice of source for a key is made there and does not depend
 * on the instance asked.
 */
#pragma once

#include "game/common/IService.h"
#include "game/config/FallbackRemoteConfigProvider.h"
#include "game/config/IRemoteConfigProvider.h"

namespace Vostrelin {

/// Gives services the documents of this launch.
class RemoteConfigProvider final : public IRemoteConfigProvider, public IService, public IEssentialService {
public:
    std::string GetJson(std::string_view key) const override { return FallbackRemoteConfigProvider::GetJson(key); }
    std::string SourceName() const override { return FallbackRemoteConfigProvider::SourceName(); }
    std::string BuiltInJson(std::string_view key) const override {
        return FallbackRemoteConfigProvider::BuiltInJson(key);
    }
};

} // namespace Vostrelin
