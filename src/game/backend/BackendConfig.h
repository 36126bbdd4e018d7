/*
 * Holds the backend's settings as Describe reads them, and gives each address either as configured
 * or as a fallback built on Network::ServerUrl().
 */
#pragma once

#include "engine/net/Network.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// The asset "config/backend". An empty address means the game's own server.
struct BackendConfig {
    static constexpr std::string_view CustomIdPrefix = "snoutly-";
    static constexpr double RequestTimeoutSec = 15;

    std::string titleId;
    /// Without a closing slash.
    std::string baseUrl;
    std::string contentHost;
    std::string contentMirror;

    // Request paths begin with a slash, as "/Client/GetUserData" does, so one at the end here
    // would be doubled.
    std::string BaseUrl() const { return baseUrl.empty() ? Network::ServerUrl() : baseUrl; }
    // A configured host stands for the whole prefix: "/content/" is not added to it.
    std::string CatalogPrefix() const { return contentHost.empty() ? Network::ServerUrl() + "/content/" : contentHost; }
    std::string MirrorHost() const { return contentMirror.empty() ? Network::ServerUrl() + "/mirror/" : contentMirror; }

    void Describe(Fields& f) {
        f("titleId", titleId);
        f("baseUrl", baseUrl);
        f("contentHost", contentHost);
        f("contentMirror", contentMirror);
    }
};

} // namespace Vostrelin
