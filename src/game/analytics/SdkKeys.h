#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The asset "config/sdk_keys": what identifies the game to each vendor. An empty key switches its vendor off.
struct SdkKeys {
    std::string analyticsAppKey;
    std::string socialAppId;
    std::string packageId;
    std::string shortVideoAppId;
    std::string shortVideoAppSecret;
    std::string attributionApiKey;

    void Describe(Fields& f) {
        f("analyticsAppKey", analyticsAppKey);
        f("socialAppId", socialAppId);
        f("packageId", packageId);
        f("shortVideoAppId", shortVideoAppId);
        f("shortVideoAppSecret", shortVideoAppSecret);
        f("attributionApiKey", attributionApiKey);
    }
};

} // namespace Vostrelin
